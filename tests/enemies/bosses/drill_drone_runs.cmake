# The drill's and the drone's arenas played through the real binary: the player walks in, the
# boss wakes and the picture shows it fighting in its arena (docs/world9_drill.png and
# docs/world8_drone.png are these pictures). Included from tests/CMakeLists.txt.
foreach(run "9;63;420;drill" "8;56;360;drone")
  list(GET run 0 world)
  list(GET run 1 level)
  list(GET run 2 frame)
  list(GET run 3 boss)
  math(EXPR frames "${frame} + 1")
  add_test(NAME dez_headless_world${world}_${boss}
    COMMAND dez --headless --scene World${world} --level ${level} --frames ${frames} --screenshot-at ${frame}
      --replay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replays/world${world}_level${level}_arena.txt
      --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world${world}_${boss}.png
      --data-dir ${CMAKE_CURRENT_BINARY_DIR}/${boss}_data --trace ${CMAKE_CURRENT_BINARY_DIR}/${boss}_trace.txt)
  set_tests_properties(dez_headless_world${world}_${boss} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    PASS_REGULAR_EXPRESSION "Screenshot written to"
    FAIL_REGULAR_EXPRESSION "ERROR|runtime error|Sanitizer|not found!|not written")
endforeach()
