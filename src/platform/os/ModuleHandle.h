// SPDX-License-Identifier: GPL-3.0-or-later
// The library's own module handle, recorded when the system attaches the
// library (on Windows by DllMain) and read where the library has to find its
// own file or resources. Null until recorded.
#pragma once

void RecordModuleHandle(void* handle);
void* RecordedModuleHandle();
