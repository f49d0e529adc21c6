# World 6's first level from its replay through the real binary: Dez leaps from the rotten logs
# over the spike pit towards its special gem (docs/world6.png). Included from tests/CMakeLists.txt.
dez_picture_run(dez_headless_world6_logs World6 36 376 375 world6_level36.txt world6.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world6_logs_data)
