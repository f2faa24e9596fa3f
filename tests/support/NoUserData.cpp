// SPDX-License-Identifier: GPL-3.0-or-later
// For suites whose own test environment replaces the one every suite gets:
// the user's data folder (their presets) is pointed below a plain file before
// any test runs, so that nothing a test opens reads or writes the real one.
#include <cstdlib>

namespace {

#ifndef _WIN32
const bool kPointedAway = [] { return setenv("XDG_DATA_HOME", GROMBLER_TEST_NO_USER_DATA, 1) == 0; }();
#endif

}  // namespace
