// SPDX-License-Identifier: GPL-3.0-or-later
// The panel pictures as module resources of type "DATA". Resource id 0
// cannot be named (MAKEINTRESOURCE(0) is the null pointer), so picture n of
// density d is stored under id 100 * d + n; callers still ask by n and d.
#include "platform/kit/EmbeddedResources.h"

#include "platform/os/ModuleHandle.h"

#include <windows.h>

namespace {
constexpr int kIdsPerDensity = 100;
}  // namespace

bool LoadEmbeddedResource(int id, const void** data, std::size_t* size, int density) {
    if (!data || !size || id < 0 || id >= kIdsPerDensity) return false;
    if (density < 1 || density > kLargestEmbeddedDensity) return false;
    // Without a recorded handle the code is linked into a program, whose own
    // resources (null module) carry the pictures.
    const auto module = static_cast<HMODULE>(RecordedModuleHandle());
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(kIdsPerDensity * density + id), "DATA");
    if (!resource) return false;
    const DWORD length = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || length == 0) return false;
    *data = bytes;
    *size = length;
    return true;
}
