# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler (the POSIX thread model, for
# std::thread). Libraries are looked up in the compiler's own tree and in the prefix that
# scripts/build-windows.sh builds them into (VORT_WINDOWS_PREFIX), never in the Linux system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT VORT_WINDOWS_PREFIX)
  set(VORT_WINDOWS_PREFIX $ENV{VORT_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VORT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files only, and with their private libraries: everything is
# linked statically.
set(ENV{PKG_CONFIG_LIBDIR} ${VORT_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
# The C and C++ run-time libraries and the thread library go into the executables too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
