// SPDX-License-Identifier: GPL-3.0-or-later
// The sample section: one frame of the signal chain. This is the definition
// of the sound; the block path (EffectSampleBlock.cpp) must reproduce it bit
// for bit.
#include <algorithm>
#include <cmath>

#include "effect/PreampParameters.h"
#include "effect/StageBounds.h"
#include "effect/StageShaper.h"
#include "effect/TTavrinEffect.h"

namespace {

// The Stages slider's maximum.
constexpr std::int64_t MostStages = 10;
// The smoother follows the stage numbered Stages - 3, counting from 0.
constexpr double SmootherBeforeEnd = 3;

}  // namespace

void TTavrinEffect::DoSample() {
    if (ScriptEqual(SliderValues[Slider::Standby], 0)) {
        SampleSlots[0] = 0;
        SampleSlots[1] = 0;
        return;
    }
    ReadStageLayout();

    InputHighpass highpass = LoadInputHighpass();
    double y = highpass.Step(SampleSlots[0]);
    StoreInputHighpass(highpass);
    chainValue = y;

    switch (OversampleLevels()) {
    case 0:
        chainValue = RunLevels<0>(y);
        break;
    case 1:
        chainValue = RunLevels<1>(y);
        break;
    case 2:
        chainValue = RunLevels<2>(y);
        break;
    default:
        chainValue = RunLevels<3>(y);
        break;
    }
    // Only reachable when no stage runs (or no drive) and the input itself
    // was not finite: keep the tone stack's memory clean.
    if (!std::isfinite(chainValue)) chainValue = 0;

    ToneStack tone = LoadToneStack();
    double out = tone.Step(chainValue) * outputGain;
    StoreToneStack(tone);
    SampleSlots[0] = out;
    SampleSlots[1] = out;
}

int TTavrinEffect::OversampleLevels() const {
    // Tested against Off, 2x and 4x in that order; anything else is 8x.
    if (ScriptEqual(oversampleIndex, 0)) return 0;
    if (ScriptEqual(oversampleIndex, 1)) return 1;
    if (ScriptEqual(oversampleIndex, 2)) return 2;
    return 3;
}

HalfbandPair& TTavrinEffect::LevelPair(int level) { return level >= 3 ? hbOuter : level == 2 ? hbMiddle : hbInner; }

InputHighpass TTavrinEffect::LoadInputHighpass() const {
    return {hpA0, hpA1, hpA2, hpB1, hpB2, hpX1, hpX2, hpY1, hpY2};
}

void TTavrinEffect::StoreInputHighpass(const InputHighpass& filter) {
    hpX1 = filter.x1;
    hpX2 = filter.x2;
    hpY1 = filter.y1;
    hpY2 = filter.y2;
}

ToneStack TTavrinEffect::LoadToneStack() const {
    return {toneB0, toneB1, toneB2, toneB3, toneA1, toneA2, toneA3, toneX1, toneX2, toneX3, toneY1, toneY2, toneY3};
}

void TTavrinEffect::StoreToneStack(const ToneStack& filter) {
    toneX1 = filter.x1;
    toneX2 = filter.x2;
    toneX3 = filter.x3;
    toneY1 = filter.y1;
    toneY2 = filter.y2;
    toneY3 = filter.y3;
}

void TTavrinEffect::ReadStageLayout() {
    double stages = SliderValues[Slider::Stages];
    // A restored state may hold any Stages value; more stages than the slider
    // allows would multiply the cost of every sample (up to the million-pass
    // loop cap) and stall the host's audio thread.
    stageCount_ = std::min(CountedLoopIterations(stages), MostStages);
    smootherStage_ = -1;
    // The one stage k (if any) for which k equals Stages - 3 within the tolerance.
    double smootherAt = stages - SmootherBeforeEnd;
    if (smootherAt > -1 && smootherAt < static_cast<double>(stageCount_)) {
        std::int64_t candidate = std::llround(smootherAt);
        if (candidate >= 0 && candidate < stageCount_ && ScriptEqual(static_cast<double>(candidate), smootherAt))
            smootherStage_ = candidate;
    }
}

template <int Levels>
double TTavrinEffect::RunLevels(double value) {
    if constexpr (Levels == 0) {
        return StageRun(value);
    } else {
        HalfbandPair& pair = LevelPair(Levels);
        double even, odd;
        pair.Interpolate(value, even, odd);
        // The even-phase sample is the earlier one in time.
        double processedEven = RunLevels<Levels - 1>(even);
        double processedOdd = RunLevels<Levels - 1>(odd);
        return pair.Decimate(processedEven, processedOdd);
    }
}

inline double TTavrinEffect::Stage(double v, double stageDrive, double limit) const {
    v = v + StageShape(v * stageDrive);
    // Past the limit the recursion could only run away to infinity and then
    // NaN; hold the stage at its saturation level instead.
    if (!(std::fabs(v) <= limit)) [[unlikely]]
        v = HoldStage(v, stageSaturation);
    return v;
}

double TTavrinEffect::StageRun(double v) {
    const double stageDrive = drive;
    const double limit = stageLimit;
    // The stages before the smoother, the smoother, then the rest.
    const std::int64_t beforeSmoother = smootherStage_ < 0 ? stageCount_ : smootherStage_ + 1;
    std::int64_t k = 0;
    for (; k < beforeSmoother; ++k) v = Stage(v, stageDrive, limit);
    if (smootherStage_ < 0) return v;
    lowpassState = (v - lowpassState) * lowpassCoef + lowpassState;
    v = lowpassState;
    for (; k < stageCount_; ++k) v = Stage(v, stageDrive, limit);
    return v;
}
