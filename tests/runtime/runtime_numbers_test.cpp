// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "RecordingTavrin.h"
#include "runtime/ScriptMath.h"

namespace {

// Pins down the number rules of scripts: conversion to an index, truth, equality, minimum and
// maximum, bitwise operators and bounded loops. Each test walks a table of inputs with their exact
// results, and NaN, infinities and values beyond the integer range have rows of their own because
// a plain C++ conversion of them is undefined. The functions are called directly; only the slider
// selection needs a runtime object.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

struct IndexCase {
    double value;
    std::int32_t index;       // ToIndex
    std::size_t sliderEntry;  // SliderAt
};

class ScriptIndex : public testing::TestWithParam<IndexCase> {};

// SliderAt converts as ToIndex does and then wraps into the 128 entries, so no script value
// reaches outside the array: 130 selects 2, -1 selects 127 and -3 selects 125.
TEST_P(ScriptIndex, ConvertsValueAndSelectsSlider) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(ToIndex(c.value), c.index);

    RecordingTavrin runtime;
    for (std::size_t i = 0; i < runtime.SliderValues.size(); ++i) runtime.SliderValues[i] = static_cast<double>(i);
    double& entry = runtime.SliderAt(c.value);
    // Comparing addresses shows that the script gets the entry itself, to write as well as read.
    EXPECT_EQ(&entry, &runtime.SliderValues[c.sliderEntry]);
}

// Conversion truncates after a small push away from zero: 2.99995 becomes 3 and -2.99995 becomes
// -3, but 2.5 stays 2. NaN gives 0, and values out of range stop at the 32-bit limits.
INSTANTIATE_TEST_SUITE_P(Values, ScriptIndex,
                         testing::Values(IndexCase{0.0, 0, 0}, IndexCase{2.5, 2, 2}, IndexCase{2.99995, 3, 3},
                                         IndexCase{-0.00005, 0, 0}, IndexCase{-0.5, 0, 0}, IndexCase{-2.99995, -3, 125},
                                         IndexCase{130.0, 130, 2}, IndexCase{128.0, 128, 0}, IndexCase{-1.0, -1, 127},
                                         IndexCase{2147483647.0, Int32Max, 127},
                                         IndexCase{2147483647.9999, Int32Max, 127},
                                         IndexCase{-2147483648.0, Int32Min, 0}, IndexCase{NaN, 0, 0},
                                         IndexCase{1e20, Int32Max, 127}, IndexCase{-1e20, Int32Min, 0},
                                         IndexCase{Inf, Int32Max, 127}, IndexCase{-Inf, Int32Min, 0}));

// The limit itself counts as true: 0.00001 is true, 0.0000099 is not. NaN is false.
TEST(ScriptTruth, MagnitudeOfAtLeastTheEpsilonIsTrue) {
    const struct {
        double value;
        bool truth;
    } cases[] = {{0.0, false},        {0.00001, true}, {-0.00001, true}, {0.0000099, false},
                 {-0.0000099, false}, {1.0, true},     {-7.0, true},     {NaN, false}};
    for (const auto& c : cases) EXPECT_EQ(ScriptTrue(c.value), c.truth) << c.value;
}

TEST(ScriptEquality, DifferenceStrictlyInsideTheEpsilonIsEqual) {
    const struct {
        double a, b;
        bool equal;
    } cases[] = {{1.0, 1.0, true},  {1.0, 1.0000099, true}, {1.0, 1.00002, false}, {0.0, -0.0000099, true},
                 {0.0, 0.5, false}, {NaN, NaN, false},      {NaN, 0.0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptEqual(c.a, c.b), c.equal) << c.a << " == " << c.b;
        // Inequality is the exact opposite of equality, so NaN is unequal even to itself.
        EXPECT_EQ(ScriptNotEqual(c.a, c.b), !c.equal) << c.a << " != " << c.b;
    }
}

TEST(ScriptMinMax, OperandThatIsNotANumberYieldsTheOther) {
    const struct {
        double a, b, min, max;
    } cases[] = {
        {1.0, 2.0, 1.0, 2.0}, {2.0, 1.0, 1.0, 2.0}, {NaN, 3.0, 3.0, 3.0}, {3.0, NaN, 3.0, 3.0}, {-Inf, 0.0, -Inf, 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptMin(c.a, c.b), c.min) << c.a << ", " << c.b;
        EXPECT_EQ(ScriptMax(c.a, c.b), c.max) << c.a << ", " << c.b;
    }
    // NaN never compares equal, so this case cannot be a row of the table.
    EXPECT_TRUE(std::isnan(ScriptMin(NaN, NaN)));
}

// Operands saturate at the 64-bit limits: 1e30 becomes 2^63 - 1, which is odd, so and with 1 gives
// 1. 4294967296 or 1 gives 4294967297, which 32 bits could not hold.
TEST(ScriptBitwise, OperandsTruncateToSixtyFourBitsWithoutBias) {
    const struct {
        double a, b, andResult, orResult, xorResult;
    } cases[] = {
        {6.0, 3.0, 2.0, 7.0, 5.0},
        {6.9, 3.9, 2.0, 7.0, 5.0},     // no bias: 6.9 is 6
        {-1.5, 3.0, 3.0, -1.0, -4.0},  // -1.5 truncates to -1
        {4294967296.0, 1.0, 0.0, 4294967297.0, 4294967297.0},
        {NaN, 7.0, 0.0, 7.0, 7.0},
        {1e30, 1.0, 1.0, 9223372036854775807.0, 9223372036854775806.0},
        {-1e30, -1.0, -9223372036854775808.0, -1.0, 9223372036854775807.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptAnd(c.a, c.b), c.andResult) << c.a << " & " << c.b;
        EXPECT_EQ(ScriptOr(c.a, c.b), c.orResult) << c.a << " | " << c.b;
        EXPECT_EQ(ScriptXor(c.a, c.b), c.xorResult) << c.a << " ^ " << c.b;
    }
}

// The count is truncated without the push that indexes get, so 0.99 runs nothing. A count of
// 5000000 stops at 1000000, and so does infinity.
TEST(ScriptLoops, CountedLoopTruncatesAndStopsAtTheBound) {
    const struct {
        double count;
        std::int64_t iterations;
    } cases[] = {
        {2.9, 2},      {1.0, 1}, {0.99, 0}, {0.0, 0}, {-3.0, 0}, {NaN, 0}, {5000000.0, 1000000}, {1000000.0, 1000000},
        {Inf, 1000000}};
    for (const auto& c : cases) {
        std::int64_t ran = 0;
        RepeatCounted(c.count, [&] { ++ran; });
        EXPECT_EQ(ran, c.iterations) << c.count;
    }
}

TEST(ScriptLoops, ConditionalLoopEndsWhenTheConditionFailsOrAtTheBound) {
    std::int64_t ran = 0;
    RepeatWhile([&] { return ran < 3; }, [&] { ++ran; });
    EXPECT_EQ(ran, 3);

    ran = 0;
    // A condition that never fails must still return to the host, so the bound ends the loop.
    RepeatWhile([] { return true; }, [&] { ++ran; });
    EXPECT_EQ(ran, MaxLoopIterations);
}

}  // namespace
