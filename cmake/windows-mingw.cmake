# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# Used for the libraries scripts/windows-toolchain.sh builds and for the program itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
# Named in full: CMake would guess them from the -posix compiler names.
set(CMAKE_AR     /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

# Where the cross-built Qt and the other libraries live (outside the source tree).
if(NOT TALUPEX_WINDOWS_SDK)
  if(DEFINED ENV{TALUPEX_WINDOWS_SDK})
    set(TALUPEX_WINDOWS_SDK "$ENV{TALUPEX_WINDOWS_SDK}")
  else()
    set(TALUPEX_WINDOWS_SDK "$ENV{HOME}/.cache/talupex/windows")
  endif()
endif()
set(TALUPEX_WINDOWS_SDK "${TALUPEX_WINDOWS_SDK}" CACHE PATH "Cross-built Windows libraries")
# try_compile projects re-read this file; hand them the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALUPEX_WINDOWS_SDK)

# Only target libraries and headers: never Linux ones from /usr.
set(CMAKE_FIND_ROOT_PATH
  /usr/x86_64-w64-mingw32
  "${TALUPEX_WINDOWS_SDK}/qt"
  "${TALUPEX_WINDOWS_SDK}/deps")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
