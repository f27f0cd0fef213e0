# The browser page's build: Emscripten's own toolchain (Debian's emscripten package, or the one in
# $EMSCRIPTEN). `emcmake cmake` gives the same; the project's CMakeLists then builds only what the page needs.
if(DEFINED ENV{EMSCRIPTEN})
  set(korvel_emscripten_root $ENV{EMSCRIPTEN})
else()
  set(korvel_emscripten_root /usr/share/emscripten)
endif()
include(${korvel_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
