// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ModuleHandle.h"

#include <atomic>

namespace {
// Holds the handle in an atomic, so recording and reading need no lock.
std::atomic<void*> recordedHandle{nullptr};
}

void RecordModuleHandle(void* handle) { recordedHandle.store(handle); }

void* RecordedModuleHandle() { return recordedHandle.load(); }
