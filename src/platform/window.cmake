# The desktop window's back ends, apart from the headless engine: the OpenGL
# renderer (platform/render/gl), the SDL window (platform/sdl) and the
# OpenAL sound (platform/audio/openal). Included from src/CMakeLists.txt
# after sniper_platform is defined:
#
#   include(platform/window.cmake)
#   target_link_libraries(sniper_app PUBLIC sniper_window)
#
# SDL2: window, input and GL context; libepoxy: GL function loading; OpenAL
# Soft: positional sound; libpng: screenshots.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
find_package(PNG REQUIRED)

# Third-party headers: keep their warnings out of our -Werror build.
foreach(dep PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL)
  get_target_property(_inc ${dep} INTERFACE_INCLUDE_DIRECTORIES)
  if(_inc)
    set_target_properties(${dep} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_inc}")
  endif()
endforeach()

file(GLOB WINDOW_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/render/gl/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/openal/*.cpp)
add_library(sniper_window STATIC ${WINDOW_SOURCES})
target_link_libraries(sniper_window
  PUBLIC sniper_platform PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL PNG::PNG
  PRIVATE sniper_warnings)
