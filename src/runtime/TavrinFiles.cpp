// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TavrinFiles.h"

#include <algorithm>

CTavrinFiles::~CTavrinFiles() {
    for (std::size_t handle = 0; handle < FileHandles.size(); ++handle)
        CloseFileHandle(static_cast<std::int32_t>(handle));
}

FileHandle* CTavrinFiles::FindFileHandle(std::int32_t handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= FileHandles.size()) return nullptr;
    return &FileHandles[static_cast<std::size_t>(handle)];
}

void CTavrinFiles::FileVar(std::int32_t handle, double& variable) {
    FileHandle* file = FindFileHandle(handle);
    // A negative position must be refused before the cast below turns it into a huge unsigned
    // index.
    if (file == nullptr || file->Position < 0) return;
    const auto position = static_cast<std::size_t>(file->Position);
    if (file->Mode == FileHandle::Writing) {
        // Grows but never shrinks: with one value stored and position 3, the size becomes 4 and
        // cells 1 and 2 hold zero.
        file->Data.resize(std::max(file->Data.size(), position + 1), 0.0f);
        file->Data[position] = static_cast<float>(variable);
        ++file->Position;
    } else if (file->Mode == FileHandle::Reading) {
        // Past the end the variable keeps its value and the position stays put, so a chunk with
        // fewer values leaves the later variables as they were.
        if (position < file->Data.size()) {
            variable = static_cast<double>(file->Data[position]);
            ++file->Position;
        }
    }
}

void CTavrinFiles::CloseFileHandle(std::int32_t handle) {
    FileHandle* file = FindFileHandle(handle);
    if (file == nullptr) return;
    file->Position = 0;
    file->Data.clear();
    file->Mode = FileHandle::Closed;
}
