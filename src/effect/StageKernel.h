// SPDX-License-Identifier: GPL-3.0-or-later
// The gain stages over a whole run of samples at the processing rate: every
// stage ahead of the smoother on all samples (the samples are independent, so
// vector lanes carry several at once and the CPU overlaps the rest), the
// smoother once along the run in time order, then the remaining stages.
// Each sample sees exactly the per-frame sequence of operations.
//
// One template serves every vector width; OversampledKernels.cpp instantiates it
// per instruction set and picks one at run time. Everything here is inlined
// into those instantiations, so no copy compiled for a wider instruction set
// can be shared with code that runs without it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effect/ChainFilters.h"
#include "effect/StageShaper.h"

// The stages of one run and the constants they use.
struct StageRunLayout {
    std::int64_t before = 0;  // stages ahead of the smoother (all of them when there is none)
    std::int64_t after = 0;   // stages that follow the smoother
    bool smoother = false;
    double drive = 0;
    double limit = 0;       // largest magnitude a stage may leave before it is held
    double saturation = 0;  // the magnitude an escaping stage is held at
    double lowpassCoef = 0;
};

// Widest vector of any kernel times its interleave: runs are processed in
// groups of this many samples, so buffers reserve this much beyond the run.
inline constexpr std::size_t StageGroupPadding = 64;

namespace stage_kernel {

#pragma GCC diagnostic push
// The vector arguments never cross a call: everything is inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

template <int Lanes>
struct LaneVector {
    typedef double type __attribute__((vector_size(Lanes * sizeof(double))));
};

// Every lane set to the same value, bits and all (adding it to a vector of
// zeros would turn -0 into +0).
template <class Vec>
[[gnu::always_inline]] inline Vec Broadcast(double value) {
    Vec v;
    for (std::size_t i = 0; i < sizeof(Vec) / sizeof(double); ++i) v[i] = value;
    return v;
}

// The constants of a stage in every lane, read from the layout once per
// group: read per stage they would be loaded again after every smoother step,
// whose stores the compiler cannot tell apart from the layout.
template <class Vec>
struct StageConstants {
    explicit StageConstants(const StageRunLayout& run)
        : drive(Broadcast<Vec>(run.drive)),
          limit(Broadcast<Vec>(run.limit)),
          saturation(Broadcast<Vec>(run.saturation)) {}
    Vec drive, limit, saturation;
    Vec zero{};
};

// One gain stage on every lane, as the per-frame stage does it: add the
// shaped value, and hold a value that has passed the limit at the saturation
// magnitude with its sign (0 for not a number). The saturation is never
// negative, so the held value is its bits with the value's sign bit: the
// same as choosing between it and its negation, in fewer operations.
template <class Vec>
[[gnu::always_inline]] inline Vec Stage(Vec v, const StageConstants<Vec>& c) {
    v = v + StageShape(v * c.drive);
    using Bits = decltype(v < v);
    const Vec magnitude = Magnitude(v);
    const Bits sign = reinterpret_cast<Bits>(v) ^ reinterpret_cast<Bits>(magnitude);
    Vec held = reinterpret_cast<Vec>(sign | reinterpret_cast<Bits>(c.saturation));
    held = v == v ? held : c.zero;
    return magnitude <= c.limit ? v : held;
}

// The smoother along the run in time order, one sample at a time, trailing
// the stage pass: it only ever touches samples that pass has finished. The
// host-rate filters keep pace with it, a frame every few of its steps.
struct TrailingSmoother {
    double* values;
    std::size_t count;  // samples in the run
    double coef;
    double state;
    HostRateWork& work;
    std::size_t next = 0;  // the first sample not yet smoothed

    // Smoother steps between two looks at the host-rate filters.
    static constexpr std::size_t kStepsPerPace = 8;

    [[gnu::always_inline]] void StepUntil(std::size_t end) {
        while (next < end) {
            const std::size_t until = std::min(end, next + kStepsPerPace);
            for (; next < until; ++next) {
                state = (values[next] - state) * coef + state;
                values[next] = state;
            }
            work.KeepPace(next, count);
        }
    }
};

// Runs `stages` stages on the group of Lanes * Interleave samples at `at`.
// With a smoother given, it also smooths every sample before `smoothUntil`,
// a few steps after each stage: the smoother is one long chain of dependent
// operations, the stages are independent work that fills the time between.
template <int Lanes, int Interleave>
[[gnu::always_inline]] inline void StagesOnGroup(double* at, std::int64_t stages, const StageRunLayout& run,
                                                 TrailingSmoother* smoother, std::size_t smoothUntil) {
    using Vec = typename LaneVector<Lanes>::type;
    constexpr std::size_t group = static_cast<std::size_t>(Lanes * Interleave);
    static_assert(group <= StageGroupPadding);
    // Smoother steps per stage, so that one group's stages cover a group.
    const std::size_t stepsPerStage =
        stages > 0 ? (group + static_cast<std::size_t>(stages) - 1) / static_cast<std::size_t>(stages) : group;
    const StageConstants<Vec> constants(run);
    Vec v[Interleave];
#pragma GCC unroll 16
    for (int u = 0; u < Interleave; ++u) __builtin_memcpy(&v[u], at + u * Lanes, sizeof(Vec));
    for (std::int64_t k = 0; k < stages; ++k) {
#pragma GCC unroll 16
        for (int u = 0; u < Interleave; ++u) v[u] = Stage(v[u], constants);
        if (smoother != nullptr) smoother->StepUntil(std::min(smoother->next + stepsPerStage, smoothUntil));
    }
    if (smoother != nullptr) smoother->StepUntil(smoothUntil);
#pragma GCC unroll 16
    for (int u = 0; u < Interleave; ++u) __builtin_memcpy(at + u * Lanes, &v[u], sizeof(Vec));
}

#pragma GCC diagnostic pop

// The whole run over count samples (rounded up to whole groups) in place,
// with the host-rate filters of `work` alongside. Group g goes through the
// stages before the smoother while group g-1 is smoothed and group g-2,
// smoothed already, goes through the rest.
template <int Lanes, int Interleave>
[[gnu::always_inline]] inline void StageRunOver(double* values, std::size_t count, const StageRunLayout& run,
                                                double& lowpassState, HostRateWork& work) {
    constexpr std::size_t group = static_cast<std::size_t>(Lanes * Interleave);
    if (!run.smoother) {
        for (std::size_t i = 0; i < count; i += group) {
            StagesOnGroup<Lanes, Interleave>(values + i, run.before, run, nullptr, 0);
            work.KeepPace(std::min(i + group, count), count);
        }
        return;
    }
    TrailingSmoother smoother{values, count, run.lowpassCoef, lowpassState, work};
    std::size_t finished = 0;  // groups before this have run every stage
    for (std::size_t i = 0; i < count; i += group) {
        if (i >= finished + 2 * group) {
            StagesOnGroup<Lanes, Interleave>(values + finished, run.after, run, nullptr, 0);
            finished += group;
        }
        StagesOnGroup<Lanes, Interleave>(values + i, run.before, run, &smoother, i);
    }
    smoother.StepUntil(count);
    lowpassState = smoother.state;
    for (; finished < count; finished += group)
        StagesOnGroup<Lanes, Interleave>(values + finished, run.after, run, nullptr, 0);
}

}  // namespace stage_kernel

struct HalfbandPair;

// One stretch of the chain at the host rate on its way through the
// oversampled part: two buffers of the stretch's length times 8 plus
// StageGroupPadding, the first holding the stretch, and the levels in use.
struct OversampledStretch {
    double* current;
    double* spare;
    std::size_t frames;
    HalfbandPair* levels[3];  // innermost first
    int levelCount;
};

// Runs the stretch up through its levels, through the gain stages of `run`
// and down again, stepping the host-rate filters of `work` along the way (not
// necessarily to the end); answers the buffer that holds the result.
using OversampledKernel = double* (*)(OversampledStretch& stretch, const StageRunLayout& run, double& lowpassState,
                                      HostRateWork& work);

// The widest kernel this CPU runs.
OversampledKernel BestOversampledKernel();

// Every kernel this CPU can run, narrowest first, for tests that compare them.
struct NamedOversampledKernel {
    const char* name;
    OversampledKernel kernel;
};
std::vector<NamedOversampledKernel> AvailableOversampledKernels();
