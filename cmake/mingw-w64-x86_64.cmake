# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model: the win32 one lacks std::mutex in gcc 12). Programs link libgcc,
# libstdc++ and winpthread statically, so that they need only system DLLs.
# Libraries built for Windows are looked up only in the mingw sysroot and in
# the folders of CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH; under wine64 the
# programs (and the tests) run here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTarget x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTarget}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTarget}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTarget}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingwTarget})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Only a default: a plain variable would hide the cache entry that
# scripts/build-windows.sh and the presets give, the wrapper that runs the
# tests in the build folder's own wine prefix.
if(NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
  find_program(wineProgram NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(wineProgram)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${wineProgram} CACHE FILEPATH "Runs the Windows programs here")
  endif()
endif()
