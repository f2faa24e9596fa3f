// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/DebugLog.h"

#include <cstdio>

#include "platform/os/DiagnosticLog.h"

void DebugLog(const std::string& text) {
    const std::string path = DiagnosticLogPath();
    // Append mode keeps the earlier lines, and closing the file on each call flushes this one
    // before the beep.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return;
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
    DiagnosticBeep();
}
