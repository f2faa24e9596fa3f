// SPDX-License-Identifier: GPL-3.0-or-later
// The system tells the library its own module handle with every attach and
// detach notification; the library's path and its embedded pictures are found
// through it. Storing the same value again at every notification keeps this
// free of any ordering question between threads.
#include <windows.h>

#include "platform/os/ModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    RecordModuleHandle(instance);
    return TRUE;
}
