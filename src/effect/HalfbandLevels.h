// SPDX-License-Identifier: GPL-3.0-or-later
// One 2x half-band level over a whole stretch, in vectors of Lanes doubles:
// up (each input sample becomes two, in time order) and down (each processed
// pair becomes one). Samples the previous stretch left behind come from the
// level's memory, the rest straight from the stretch; each output is the
// expression HalfbandPair evaluates per sample, lane by lane. Everything is
// inlined into the per-instruction-set kernels (OversampledKernels.cpp).
#pragma once

#include <cstddef>
#include <utility>

#include "effect/HalfbandPair.h"
#include "effect/StageKernel.h"

namespace stage_kernel {

#pragma GCC diagnostic push
// The vector arguments never cross a call: everything is inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

template <int Lanes>
using Vec = typename LaneVector<Lanes>::type;

template <int Lanes>
[[gnu::always_inline]] inline Vec<Lanes> Load(const double* from) {
    Vec<Lanes> v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}

template <int Lanes>
[[gnu::always_inline]] inline void Store(double* to, Vec<Lanes> v) {
    __builtin_memcpy(to, &v, sizeof v);
}

// Lane i of a shuffle of a then b (lanes 0..Lanes-1 from a, Lanes.. from b):
// taken alternately from the low or high halves, or every even or odd lane.
template <int Lanes, int Pattern>
constexpr int ShuffleLane(int i) {
    if constexpr (Pattern == 0) return i / 2 + (i % 2) * Lanes;              // interleave low halves
    if constexpr (Pattern == 1) return Lanes / 2 + i / 2 + (i % 2) * Lanes;  // interleave high halves
    if constexpr (Pattern == 2) return 2 * i;                                // even lanes
    return 2 * i + 1;                                                        // odd lanes
}

template <int Lanes, int Pattern, std::size_t... I>
[[gnu::always_inline]] inline Vec<Lanes> ShuffleLanes(Vec<Lanes> a, Vec<Lanes> b, std::index_sequence<I...>) {
    return __builtin_shufflevector(a, b, ShuffleLane<Lanes, Pattern>(static_cast<int>(I))...);
}

// A constant lane shuffle of a then b, in the form both GCC and clang take.
template <int Lanes, int Pattern>
[[gnu::always_inline]] inline Vec<Lanes> Shuffle(Vec<Lanes> a, Vec<Lanes> b) {
    return ShuffleLanes<Lanes, Pattern>(a, b, std::make_index_sequence<Lanes>{});
}

// History the vector loop needs before it can start: the filter reaches
// three samples back.
inline constexpr std::size_t kLevelReach = 3;

template <int Lanes>
[[gnu::always_inline]] inline void UpsampleOver(HalfbandPair& level, const double* input, std::size_t count,
                                                double* output) {
    HalfbandPair pair = level;
    std::size_t i = 0;
    for (; i < count && i < kLevelReach; ++i) pair.Interpolate(input[i], output[2 * i], output[2 * i + 1]);
    if (i + Lanes <= count) {
        for (; i + Lanes <= count; i += Lanes) {
            const Vec<Lanes> u = Load<Lanes>(input + i) * HalfbandPair::kGain;
            const Vec<Lanes> u1 = Load<Lanes>(input + i - 1) * HalfbandPair::kGain;
            const Vec<Lanes> u2 = Load<Lanes>(input + i - 2) * HalfbandPair::kGain;
            const Vec<Lanes> u3 = Load<Lanes>(input + i - 3) * HalfbandPair::kGain;
            const Vec<Lanes> even = HalfbandPair::EvenPhase(u, u1, u2, u3);
            const Vec<Lanes> odd = HalfbandPair::OddPhase(u1);
            Store<Lanes>(output + 2 * i, Shuffle<Lanes, 0>(even, odd));
            Store<Lanes>(output + 2 * i + Lanes, Shuffle<Lanes, 1>(even, odd));
        }
        pair.in1 = input[i - 1] * HalfbandPair::kGain;
        pair.in2 = input[i - 2] * HalfbandPair::kGain;
        pair.in3 = input[i - 3] * HalfbandPair::kGain;
    }
    for (; i < count; ++i) pair.Interpolate(input[i], output[2 * i], output[2 * i + 1]);
    level = pair;
}

// output must not overlap input.
template <int Lanes>
[[gnu::always_inline]] inline void DownsampleOver(HalfbandPair& level, const double* input, std::size_t count,
                                                  double* output) {
    HalfbandPair pair = level;
    std::size_t j = 0;
    for (; j < count && j < kLevelReach; ++j) output[j] = pair.Decimate(input[2 * j], input[2 * j + 1]);
    if (j + Lanes <= count) {
        for (; j + Lanes <= count; j += Lanes) {
            // Pairs j .. j+Lanes-1, and the same a pair (two samples) back, two and three pairs back.
            const Vec<Lanes> a0 = Load<Lanes>(input + 2 * j), b0 = Load<Lanes>(input + 2 * j + Lanes);
            const Vec<Lanes> a1 = Load<Lanes>(input + 2 * j - 2), b1 = Load<Lanes>(input + 2 * j - 2 + Lanes);
            const Vec<Lanes> a2 = Load<Lanes>(input + 2 * j - 4), b2 = Load<Lanes>(input + 2 * j - 4 + Lanes);
            const Vec<Lanes> a3 = Load<Lanes>(input + 2 * j - 6), b3 = Load<Lanes>(input + 2 * j - 6 + Lanes);
            const Vec<Lanes> odd = Shuffle<Lanes, 3>(a0, b0);
            const Vec<Lanes> odd1 = Shuffle<Lanes, 3>(a1, b1);
            const Vec<Lanes> even1 = Shuffle<Lanes, 2>(a1, b1);
            const Vec<Lanes> odd2 = Shuffle<Lanes, 3>(a2, b2);
            const Vec<Lanes> odd3 = Shuffle<Lanes, 3>(a3, b3);
            Store<Lanes>(output + j, HalfbandPair::DecimatedPhase(odd, odd1, odd2, odd3, even1));
        }
        pair.odd1 = input[2 * j - 1];
        pair.odd2 = input[2 * j - 3];
        pair.odd3 = input[2 * j - 5];
        pair.even1 = input[2 * j - 2];
    }
    for (; j < count; ++j) output[j] = pair.Decimate(input[2 * j], input[2 * j + 1]);
    level = pair;
}

#pragma GCC diagnostic pop

// The oversampled part of the chain over one stretch: up through the levels
// (outermost first), the gain stages, down again. Returns the buffer that
// holds the stretch back at the host rate.
template <int Lanes, int Interleave>
[[gnu::always_inline]] inline double* OversampledOver(OversampledStretch& stretch, const StageRunLayout& run,
                                                      double& lowpassState, HostRateWork& work) {
    double* current = stretch.current;
    double* spare = stretch.spare;
    std::size_t count = stretch.frames;
    for (int level = stretch.levelCount; level >= 1; --level) {
        UpsampleOver<Lanes>(*stretch.levels[level - 1], current, count, spare);
        std::swap(current, spare);
        count *= 2;
    }
    StageRunOver<Lanes, Interleave>(current, count, run, lowpassState, work);
    for (int level = 1; level <= stretch.levelCount; ++level) {
        count /= 2;
        DownsampleOver<Lanes>(*stretch.levels[level - 1], current, count, spare);
        std::swap(current, spare);
    }
    return current;
}

}  // namespace stage_kernel
