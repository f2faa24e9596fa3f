// SPDX-License-Identifier: GPL-3.0-or-later
// What grombler tells its user: one line on stderr, named as the program.
#pragma once

#include <cstdio>
#include <string>

inline void Say(const std::string& line) { std::fprintf(stderr, "grombler: %s\n", line.c_str()); }
