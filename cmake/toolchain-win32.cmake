# Windows x86. Nothing built here can run on this machine (its kernel executes
# no 32-bit code), so there is no emulator; the build is checked statically.
set(GROMBLER_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
