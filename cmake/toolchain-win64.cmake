# SPDX-License-Identifier: GPL-3.0-or-later
# Windows x86-64. Test programs run under Wine (Debian installs the loader
# outside PATH, in /usr/lib/wine).
set(GROMBLER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)

find_program(GROMBLER_WINE NAMES wine64 wine HINTS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GROMBLER_WINE})
