// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 and GDI+ declarations of the Windows backend, included the same
// way everywhere: the flat GDI+ functions are used directly, and windows.h
// must not define min and max over the standard library's.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

namespace gdip {
using namespace Gdiplus;
using namespace Gdiplus::DllExports;
}  // namespace gdip
