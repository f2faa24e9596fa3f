// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the numbered file handles through which sections move values
// one at a time; handle 0 carries the state chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/TavrinStrings.h"

struct FileHandle {
    static constexpr std::int32_t Closed = 0;
    static constexpr std::int32_t Reading = 1;
    static constexpr std::int32_t Writing = 2;

    std::int32_t Position = 0;
    std::vector<float> Data;
    std::int32_t Mode = Closed;
};

class CTavrinFiles : public CTavrinStrings {
public:
    // Exactly one handle, closed, after construction.
    std::vector<FileHandle> FileHandles{1};

    // Moves one value between a variable and the handle: appends (or
    // overwrites) when writing, reads the next value when reading, nothing
    // when closed. A handle number without a record does nothing.
    void FileVar(std::int32_t handle, double& variable);

    // Position 0, no data (storage kept), closed. Unknown numbers are ignored.
    void CloseFileHandle(std::int32_t handle);

protected:
    CTavrinFiles() = default;
    ~CTavrinFiles();

    FileHandle* FindFileHandle(std::int32_t handle);
};
