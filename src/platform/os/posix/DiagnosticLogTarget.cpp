// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/DiagnosticLog.h"

// The root directory stands in for the root of the current drive.
const char* DefaultDiagnosticLogPath() { return "/tuvo.log.txt"; }

void DiagnosticBeep() {}
