// SPDX-License-Identifier: GPL-3.0-or-later
// First layer of the runtime object: the script memory, a sparse array of
// doubles addressed by a signed 32-bit index and kept in 65536-cell blocks
// that come into existence on first touch.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CTavrinMemory {
public:
    static constexpr std::int32_t MemoryBlockSize = 65536;

    // Block number (index shifted right arithmetically by 16) to its cells.
    std::map<std::int32_t, std::vector<double>> MemoryBlocks;

    // The cell at a memory index, creating its block (all zeros) when missing.
    // The reference stays valid until the next reset or destruction.
    double& MemoryAt(std::int32_t index);

    // The cell a script value addresses, converted with ToIndex; values that
    // fit no 32-bit index land on the saturated or zero cell.
    double& MemoryAt(double scriptIndex);

    void ReleaseMemory();

protected:
    CTavrinMemory() = default;
    ~CTavrinMemory() = default;
};
