// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric conventions shared by every translated section and by the panel:
// how a script value (always a double) becomes an index, what counts as true
// or equal, how far a loop may run, and how bitwise operators see a double.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Script value to signed 32-bit index: truncation toward zero after a bias of
// 0.0001 away from zero, so 2.99995 gives 3 and -0.00005 gives 0. A value whose
// truncation does not fit 32 bits saturates to the nearest end of the range,
// and a value that is not a number gives 0, so every input names some cell.
inline std::int32_t ToIndex(double value) {
    const double biased = value >= 0.0 ? value + 0.0001 : value - 0.0001;
    if (std::isnan(biased)) return 0;
    if (biased >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (biased <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(biased);
}

// Script value to signed 64-bit integer for the bitwise operators: plain
// truncation (no bias), saturating outside the range, 0 for not-a-number.
inline std::int64_t ToBitwiseOperand(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

inline double ScriptAnd(double a, double b) { return static_cast<double>(ToBitwiseOperand(a) & ToBitwiseOperand(b)); }

inline double ScriptOr(double a, double b) { return static_cast<double>(ToBitwiseOperand(a) | ToBitwiseOperand(b)); }

inline double ScriptXor(double a, double b) { return static_cast<double>(ToBitwiseOperand(a) ^ ToBitwiseOperand(b)); }

inline constexpr double ScriptEpsilon = 0.00001;

// True when the magnitude is at least 0.00001; not-a-number is false.
inline bool ScriptTrue(double value) { return value >= ScriptEpsilon || value <= -ScriptEpsilon; }

// Equal when the difference lies strictly inside (-0.00001, 0.00001).
inline bool ScriptEqual(double a, double b) {
    const double difference = a - b;
    return difference > -ScriptEpsilon && difference < ScriptEpsilon;
}

inline bool ScriptNotEqual(double a, double b) { return !ScriptEqual(a, b); }

// Minimum and maximum ignore an operand that is not a number.
inline double ScriptMin(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? a : b;
}

inline double ScriptMax(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a > b ? a : b;
}

// No loop of a section runs its body more often than this.
inline constexpr std::int64_t MaxLoopIterations = 1000000;

// Iterations of a counted loop: the count truncated toward zero (no bias),
// none below 1 (or for not-a-number), at most MaxLoopIterations.
inline std::int64_t CountedLoopIterations(double count) {
    if (!(count >= 1.0)) return 0;
    if (count >= static_cast<double>(MaxLoopIterations)) return MaxLoopIterations;
    return static_cast<std::int64_t>(count);
}

template <class Body>
void RepeatCounted(double count, Body&& body) {
    for (std::int64_t i = CountedLoopIterations(count); i > 0; --i) body();
}

// A conditional loop: the body runs while the condition holds, and at most
// MaxLoopIterations times; after that the loop ends as if the condition failed.
template <class Condition, class Body>
void RepeatWhile(Condition&& condition, Body&& body) {
    for (std::int64_t i = 0; i < MaxLoopIterations && condition(); ++i) body();
}
