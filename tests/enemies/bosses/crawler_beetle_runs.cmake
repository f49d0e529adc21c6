# The crawler boss and the beetle through the real binary: each arena walked into from its
# replay, and a picture of the boss at work (docs/world4_crawler.png, docs/world10_beetle.png).
set(DEZ_RUN_ENV "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")

# World 4, level 28: the crawler has come down the right wall and fires across the floor.
add_test(NAME dez_headless_world4_crawler
  COMMAND dez --headless --scene World4 --level 28 --frames 381 --screenshot-at 380
    --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/world4_level28_crawler.txt
    --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world4_crawler.png --data-dir ${CMAKE_CURRENT_BINARY_DIR}/crawler_data)
set_tests_properties(dez_headless_world4_crawler PROPERTIES
  ENVIRONMENT "${DEZ_RUN_ENV}"
  PASS_REGULAR_EXPRESSION "Screenshot written to"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|not written")

# World 10, level 70: up the ledges beside the first pillar; the beetle, risen on the third,
# fires at the player.
add_test(NAME dez_headless_world10_beetle
  COMMAND dez --headless --scene World10 --level 70 --frames 521 --screenshot-at 520
    --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/world10_level70_beetle.txt
    --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world10_beetle.png --data-dir ${CMAKE_CURRENT_BINARY_DIR}/beetle_data)
set_tests_properties(dez_headless_world10_beetle PROPERTIES
  ENVIRONMENT "${DEZ_RUN_ENV}"
  PASS_REGULAR_EXPRESSION "Screenshot written to"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|not written")
