// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/DiagnosticLog.h"

#include <mutex>

namespace {
// Keeps an optional path that takes the place of the platform's default log file; the mutex guards
// it, and readers get their own copy.
std::mutex overrideMutex;
std::string overridePath;
}  // namespace

std::string DiagnosticLogPath() {
    std::lock_guard lock(overrideMutex);
    return overridePath.empty() ? std::string(DefaultDiagnosticLogPath()) : overridePath;
}

void OverrideDiagnosticLogPath(const std::string& path) {
    std::lock_guard lock(overrideMutex);
    overridePath = path;
}
