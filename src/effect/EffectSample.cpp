// The sample section: one frame of the signal chain.
#include <algorithm>
#include <cmath>

#include "effect/StageBounds.h"
#include "effect/StageShaper.h"
#include "effect/TTavrinEffect.h"

namespace {

// Every value entering an interpolator is scaled by the reciprocal of the
// even-phase tap sum, so that a level passes DC at unit gain.
constexpr double halfbandGain = 1.98255352894528;

constexpr int StandbySlider = 5;
constexpr int StagesSlider = 4;
// The Stages slider's maximum.
constexpr std::int64_t MostStages = 10;

}  // namespace

void TTavrinEffect::DoSample() {
    if (ScriptEqual(SliderValues[StandbySlider], 0)) {
        SampleSlots[0] = 0;
        SampleSlots[1] = 0;
        return;
    }
    ReadStageLayout();

    double x = SampleSlots[0];
    double y = hpA0 * x + hpA1 * hpX1 + hpA2 * hpX2 - hpB1 * hpY1 - hpB2 * hpY2;
    hpX2 = hpX1;
    hpX1 = x;
    hpY2 = hpY1;
    hpY1 = y;
    chainValue = y;

    if (ScriptEqual(oversampleIndex, 0))
        chainValue = RunLevels<0>(y);
    else if (ScriptEqual(oversampleIndex, 1))
        chainValue = RunLevels<1>(y);
    else if (ScriptEqual(oversampleIndex, 2))
        chainValue = RunLevels<2>(y);
    else
        chainValue = RunLevels<3>(y);
    // Only reachable when no stage runs (or no drive) and the input itself
    // was not finite: keep the tone stack's memory clean.
    if (!std::isfinite(chainValue)) chainValue = 0;

    double tx = chainValue + 1e-10;
    double ty = toneB0 * tx + toneB1 * toneX1 + toneB2 * toneX2 + toneB3 * toneX3 - toneA1 * toneY1 -
                toneA2 * toneY2 - toneA3 * toneY3;
    toneX3 = toneX2;
    toneX2 = toneX1;
    toneX1 = tx;
    toneY3 = toneY2;
    toneY2 = toneY1;
    toneY1 = ty;

    double out = ty * outputGain;
    SampleSlots[0] = out;
    SampleSlots[1] = out;
}

void TTavrinEffect::ReadStageLayout() {
    double stages = SliderValues[StagesSlider];
    // A restored state may hold any Stages value; more stages than the slider
    // allows would multiply the cost of every sample (up to the million-pass
    // loop cap) and stall the host's audio thread.
    stageCount_ = std::min(CountedLoopIterations(stages), MostStages);
    smootherStage_ = -1;
    // The one stage k (if any) for which k equals Stages - 3 within the tolerance.
    double smootherAt = stages - 3;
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
        HalfbandPair& pair = Levels == 3 ? hbOuter : Levels == 2 ? hbMiddle : hbInner;
        double u = value * halfbandGain;
        double even = -0.0228 * (u + pair.in3) + 0.275 * (pair.in1 + pair.in2);
        double odd = 0.5 * pair.in1;
        pair.in3 = pair.in2;
        pair.in2 = pair.in1;
        pair.in1 = u;

        // The even-phase sample is the earlier one in time.
        double processedEven = RunLevels<Levels - 1>(even);
        double processedOdd = RunLevels<Levels - 1>(odd);

        double z = -0.0228 * (processedOdd + pair.odd3) + 0.275 * (pair.odd1 + pair.odd2) + 0.5 * pair.even1;
        pair.odd3 = pair.odd2;
        pair.odd2 = pair.odd1;
        pair.odd1 = processedOdd;
        pair.even1 = processedEven;
        return z;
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
