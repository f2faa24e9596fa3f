// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic log: appends one line to the log file and beeps. Fails
// silently (and without the beep) when the file cannot be opened.
#pragma once

#include <string>

void DebugLog(const std::string& text);
