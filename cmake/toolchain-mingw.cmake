# SPDX-License-Identifier: GPL-3.0-or-later
# Cross compilation for Windows with the MinGW-w64 "posix" compilers (their
# std::thread and std::mutex come from winpthreads). Included by the per-
# architecture toolchain files, which set GROMBLER_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${GROMBLER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GROMBLER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GROMBLER_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${GROMBLER_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB ${GROMBLER_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "archive indexer")
set(CMAKE_OBJDUMP ${GROMBLER_MINGW_TRIPLE}-objdump CACHE FILEPATH "object dumper")

# The second root holds the libraries scripts/build-windows-libs builds from
# Debian's sources for this toolchain (another prefix given to both, e.g. to
# try a fresh build of them beside the machine's).
set(GROMBLER_WINDOWS_PREFIX /opt/grombler-windows CACHE PATH "Where scripts/build-windows-libs installs")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GROMBLER_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${GROMBLER_MINGW_TRIPLE} ${GROMBLER_WINDOWS_PREFIX}/${GROMBLER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every binary carries its own C and C++ runtime, so that the plug-in imports
# system DLLs only and the test programs run under Wine without MinGW's DLLs.
set(GROMBLER_MINGW_STATIC_LINK "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${GROMBLER_MINGW_STATIC_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${GROMBLER_MINGW_STATIC_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${GROMBLER_MINGW_STATIC_LINK}")
