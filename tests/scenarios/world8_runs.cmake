# World 8 through the real binary. Included from tests/CMakeLists.txt.

# Level 51 played from its replay: Dez jumps the spiked pit under the laser beam for the special
# gem beyond it; the picture (docs/world8.png) is taken in mid-jump.
dez_picture_run(dez_headless_world8_beam World8 51 377 376 world8_level51.txt world8.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/world8_beam_data)
