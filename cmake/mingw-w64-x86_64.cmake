# Cross-building for 64-bit Windows with Debian's MinGW-w64. The posix
# thread variant is named outright: with the win32 one std::thread and
# std::mutex do not exist, and installing it switches the plain names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come only from MinGW's own root and from the
# dependencies built for Windows (COPIAVENTAS_DEPS_WINDOWS); programs from
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(COPIAVENTAS_DEPS_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${COPIAVENTAS_DEPS_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${COPIAVENTAS_DEPS_WINDOWS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
