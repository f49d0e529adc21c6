# The spinner's and the wheel's arenas played through the real binary: Dez walks in, the
# walls close and the picture shows the boss at work (docs/world3_spinner.png and
# docs/world5_wheel.png are these pictures). Included from tests/CMakeLists.txt.
dez_picture_run(dez_headless_world3_spinner World3 21 560 560 world3_level21_spinner.txt world3_spinner.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/spinner_data)
dez_picture_run(dez_headless_world5_wheel World5 35 800 800 world5_level35_wheel.txt world5_wheel.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/wheel_data)
