# The front end played through the real binary: the title, the options screen, and a run
# from the title into World 1 and back. Included from tests/CMakeLists.txt.

# Without --scene the game starts at the title screen (its picture goes to the test folder).
add_test(NAME dez_headless_title
  COMMAND dez --headless --frames 70 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/front_end_title.png
    --data-dir ${CMAKE_CURRENT_BINARY_DIR}/title_data --trace ${CMAKE_CURRENT_BINARY_DIR}/title_trace.txt)
set_tests_properties(dez_headless_title PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
  PASS_REGULAR_EXPRESSION "Screenshot written to"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|event scene World")

# The options screen, opened by pointer from the main menu.
add_test(NAME dez_headless_options_screen
  COMMAND dez --headless --frames 190 --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/front_end_playthrough.txt
    --screenshot ${CMAKE_CURRENT_BINARY_DIR}/front_end_options.png --data-dir ${CMAKE_CURRENT_BINARY_DIR}/options_data)
set_tests_properties(dez_headless_options_screen PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
  PASS_REGULAR_EXPRESSION "Screenshot written to"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!")

# Title, main menu, a new game in slot 1 (of an empty data folder), World 1's first level left by its forward door,
# the pause menu back to the main menu, and slot 1 continued into level 2.
add_test(NAME dez_headless_front_end_playthrough
  COMMAND sh -c "rm -rf front_end_data && exec \"$0\" --headless --frames 1250 --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/front_end_playthrough.txt --screenshot front_end_menu.png --screenshot-at 145 --data-dir front_end_data --trace front_end_trace.txt" $<TARGET_FILE:dez>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(dez_headless_front_end_playthrough PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
  FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!"
  FIXTURES_SETUP dez_front_end_run)
add_test(NAME dez_headless_front_end_playthrough_path
  COMMAND bash -c "set -e
    path=$(grep -oE 'event scene [A-Za-z0-9]+|Opening World 1 From [0-9]|Level number is[0-9]|Pause menu: back to the main menu' front_end_trace.txt | tr '\\n' '/')
    test \"$path\" = 'event scene StartScreen/event scene MainMenu/Opening World 1 From 0/event scene World1/Level number is1/event scene World1/Level number is2/Pause menu: back to the main menu/event scene MainMenu/Opening World 1 From 1/event scene World1/Level number is2/' || { echo \"path: $path\"; exit 1; }
    test -s front_end_data/savedgame0.json && test -s front_end_data/savedlevel0_1_0.json"
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(dez_headless_front_end_playthrough_path PROPERTIES FIXTURES_REQUIRED dez_front_end_run)
