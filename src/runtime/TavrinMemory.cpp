// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TavrinMemory.h"

#include "runtime/ScriptMath.h"

double& CTavrinMemory::MemoryAt(std::int32_t index) {
    // Index 65537 is block 1, offset 1; index -1 is block -1, offset 65535, so negative indices
    // get blocks of their own.
    const std::int32_t blockNumber = index >> 16;
    const std::int32_t offset = index & (MemoryBlockSize - 1);
    std::vector<double>& block = MemoryBlocks[blockNumber];
    // Resizes only a newly created block, so references handed out earlier stay valid.
    if (block.size() != static_cast<std::size_t>(MemoryBlockSize)) block.resize(MemoryBlockSize, 0.0);
    return block[static_cast<std::size_t>(offset)];
}

double& CTavrinMemory::MemoryAt(double scriptIndex) { return MemoryAt(ToIndex(scriptIndex)); }

void CTavrinMemory::ReleaseMemory() { MemoryBlocks.clear(); }
