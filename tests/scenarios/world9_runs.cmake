# World 9's first level from its replay through the real binary: Dez inside the sealed room that
# only its teleporter reaches, by the third special gem (docs/world9.png). Included from
# tests/CMakeLists.txt.
dez_picture_run(dez_headless_world9_room World9 57 1063 1062 world9_level57.txt world9.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world9_room_data)
