// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/DiagnosticLog.h"

#include <windows.h>

// A single backslash: the root of the current drive.
const char* DefaultDiagnosticLogPath() { return "\\tuvo.log.txt"; }

void DiagnosticBeep() { Beep(2000, 200); }
