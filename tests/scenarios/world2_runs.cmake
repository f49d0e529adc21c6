# World 2 through the real binary. Included from tests/CMakeLists.txt.

# Level 12 played from its replay: Dez dives in the oasis pool for the special gem on its
# floor; the picture (docs/world2.png) is taken under water.
dez_picture_run(dez_headless_world2_pool World2 12 151 150 world2_level12.txt world2.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world2_pool_data)
