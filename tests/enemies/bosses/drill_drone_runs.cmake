# The drill's and the drone's arenas played through the real binary: the player walks in, the
# boss wakes and the picture shows it fighting in its arena (docs/world9_drill.png and
# docs/world8_drone.png are these pictures). Included from tests/CMakeLists.txt.
dez_picture_run(dez_headless_world9_drill World9 63 421 420 world9_level63_arena.txt world9_drill.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/drill_data --trace ${CMAKE_CURRENT_BINARY_DIR}/drill_trace.txt)
dez_picture_run(dez_headless_world8_drone World8 56 361 360 world8_level56_arena.txt world8_drone.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/drone_data --trace ${CMAKE_CURRENT_BINARY_DIR}/drone_trace.txt)
