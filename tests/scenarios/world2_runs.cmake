# World 2 through the real binary. Included from tests/CMakeLists.txt.

# Level 12 played from its replay: Dez dives in the oasis pool for the special gem on its
# floor; the picture (docs/world2.png) is taken under water.
add_test(NAME dez_headless_world2_pool
  COMMAND dez --headless --scene World2 --level 12 --frames 151 --screenshot-at 150
    --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/world2_level12.txt
    --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world2.png --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world2_pool_data)
set_tests_properties(dez_headless_world2_pool PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
  PASS_REGULAR_EXPRESSION "Screenshot written to"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|not written")
