# Finds every library the game uses and gives each one an imported target.
# All of them come from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
# The game compiles against SDL's headers but never links the library: it is opened at
# run time, on the first SDL call (engine/core/SdlLibrary.h). Only tests that drive
# SDL themselves link SDL2::SDL2.
add_library(crush_sdl_headers INTERFACE)
target_include_directories(crush_sdl_headers SYSTEM INTERFACE ${SDL2_INCLUDE_DIR})
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Text: fonts found through the system's configuration, shaped, put in bidi order.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# Bullet's own CMake config is broken on Debian 12; pkg-config's is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  if(NOT TARGET Recast::${lib})
    add_library(Recast::${lib} UNKNOWN IMPORTED)
    set_target_properties(Recast::${lib} PROPERTIES
      IMPORTED_LOCATION ${${lib}_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
  endif()
endforeach()
