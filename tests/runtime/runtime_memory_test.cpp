// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "RecordingTavrin.h"

namespace {

// Checks the script's cell memory, which is kept in blocks of 65536 cells, each created when an
// index inside it is first touched. BlockNumbers lists the blocks that exist and checks their
// size, which shows the tests what a touch has created. Addresses are compared as well as values,
// to prove which cell an index or a fractional script value reaches.
std::vector<std::int32_t> BlockNumbers(const TTavrin& runtime) {
    std::vector<std::int32_t> numbers;
    for (const auto& [number, block] : runtime.MemoryBlocks) {
        EXPECT_EQ(block.size(), 65536u) << "block " << number;
        numbers.push_back(number);
    }
    return numbers;
}

TEST(ScriptMemory, FirstTouchCreatesOnlyTheBlockOfTheIndex) {
    RecordingTavrin runtime;
    // A read creates the block too: 70000 - 65536 = 4464, a cell of block 1, and block 0 stays
    // absent.
    EXPECT_EQ(runtime.MemoryAt(70000), 0.0);
    EXPECT_EQ(BlockNumbers(runtime), std::vector<std::int32_t>{1});
}

TEST(ScriptMemory, NegativeIndexesAreCellsOfTheirOwn) {
    RecordingTavrin runtime;
    runtime.MemoryAt(-1) = 5.0;
    EXPECT_EQ(runtime.MemoryAt(65535), 0.0);
    EXPECT_EQ(runtime.MemoryAt(-1), 5.0);
    // Block numbers round down, so -1 lies in block -1 at cell -1 + 65536 = 65535.
    EXPECT_EQ(&runtime.MemoryAt(-1), &runtime.MemoryBlocks.at(-1)[65535]);
    EXPECT_EQ(BlockNumbers(runtime), (std::vector<std::int32_t>{-1, 0}));
}

TEST(ScriptMemory, ScriptValuesAddressCellsThroughToIndex) {
    const struct {
        double value;
        std::int32_t cell;
    } cases[] = {
        {2.99995, 3},
        {-0.00005, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e20, std::numeric_limits<std::int32_t>::max()},
        {-1e20, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        RecordingTavrin runtime;
        EXPECT_EQ(&runtime.MemoryAt(c.value), &runtime.MemoryAt(c.cell)) << c.value;
        // A second block would mean that the value and its cell number led to different places.
        EXPECT_EQ(runtime.MemoryBlocks.size(), 1u) << c.value;
    }
}

TEST(ScriptMemory, ResetForgetsEveryCell) {
    RecordingTavrin runtime;
    runtime.MemoryAt(10) = 1.0;
    runtime.MemoryAt(-200000) = 2.0;
    runtime.DoReset();
    EXPECT_TRUE(runtime.MemoryBlocks.empty());
    EXPECT_EQ(runtime.MemoryAt(10), 0.0);
    EXPECT_EQ(runtime.MemoryAt(-200000), 0.0);
}

}  // namespace
