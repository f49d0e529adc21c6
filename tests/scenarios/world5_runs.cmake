# World 5's lava works from level 32's replay through the real binary: Dez at the plug of the
# laser's cable while the hint owl beside it speaks (docs/world5_works.png). Included from
# tests/CMakeLists.txt.
dez_picture_run(dez_headless_world5_works World5 32 171 170 world5_level32.txt world5_works.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world5_works_data)
