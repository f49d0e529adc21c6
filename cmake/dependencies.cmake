# Every library comes from a Debian package that scripts/deps installs.
find_package(box2d 2.4 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CLI11 REQUIRED)
find_package(simdjson 3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(dez_deps INTERFACE)
target_link_libraries(dez_deps INTERFACE
  box2d::box2d SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  ${OPENAL_LIBRARY} nlohmann_json::nlohmann_json CURL::libcurl OpenSSL::Crypto
  CLI11::CLI11 simdjson::simdjson PkgConfig::STB)
target_include_directories(dez_deps INTERFACE ${OPENAL_INCLUDE_DIR})
