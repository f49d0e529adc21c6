# The spinner's and the wheel's arenas played through the real binary: Dez walks in, the
# walls close and the picture shows the boss at work (docs/world3_spinner.png and
# docs/world5_wheel.png are these pictures). Included from tests/CMakeLists.txt.
foreach(arena "3;21;spinner;560" "5;35;wheel;800")
  list(GET arena 0 world)
  list(GET arena 1 level)
  list(GET arena 2 boss)
  list(GET arena 3 at)
  add_test(NAME dez_headless_world${world}_${boss}
    COMMAND dez --headless --scene World${world} --level ${level} --frames ${at} --screenshot-at ${at}
      --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/world${world}_level${level}_${boss}.txt
      --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world${world}_${boss}.png
      --data-dir ${CMAKE_CURRENT_BINARY_DIR}/${boss}_data)
  set_tests_properties(dez_headless_world${world}_${boss} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    PASS_REGULAR_EXPRESSION "Screenshot written to"
    FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|not written")
endforeach()
