// SPDX-License-Identifier: GPL-3.0-or-later
// Where the diagnostic log goes and how it calls for attention.
#pragma once

#include <string>

// The log file: the root directory's tuvo.log.txt unless overridden.
std::string DiagnosticLogPath();

// Sends the log elsewhere (tests); an empty path restores the default.
void OverrideDiagnosticLogPath(const std::string& path);

// Audible signal after a log line (a no-op where the system has none).
void DiagnosticBeep();

// The platform's default log file (defined once per platform).
const char* DefaultDiagnosticLogPath();
