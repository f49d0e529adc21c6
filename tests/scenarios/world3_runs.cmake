# World 3 through the real binary. Included from tests/CMakeLists.txt.

# Level 20 played from its replay: Dez, a spore on his back, leaps off the dissolving bridge
# for the special gem over its middle; the picture is docs/world3.png.
dez_picture_run(dez_headless_world3_bridge World3 20 471 470 world3_level20.txt world3.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world3_bridge_data)
