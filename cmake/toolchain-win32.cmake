# SPDX-License-Identifier: GPL-3.0-or-later
# Windows x86. This machine's kernel runs no 32-bit code: test programs run
# under a private 32-bit Wine started through qemu-user (scripts/wine32-root
# builds it; its launcher is found here when the tests run, not when they
# are configured).
set(GROMBLER_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)

get_filename_component(GROMBLER_WINE32_ROOT "${CMAKE_CURRENT_LIST_DIR}/../build/wine32-root" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GROMBLER_WINE32_ROOT}/wine)
