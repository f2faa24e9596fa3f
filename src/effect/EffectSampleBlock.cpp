// The sample section over whole blocks. Between the input high-pass and the
// tone stack the chain is FIR filters (the half-band levels) and memoryless
// stages, except the one-pole smoother, so a stretch of frames goes up
// through the levels one level at a time, through the stage kernel (vector
// lanes over independent samples, the smoother along the stretch in time
// order), and down again. Every sample meets the operations of DoSample in
// the same order, so the result is the same to the last bit.
#include <algorithm>
#include <cmath>

#include "effect/TTavrinEffect.h"

namespace {

constexpr int StandbySlider = 5;

}  // namespace

bool TTavrinEffect::DoSampleBlock(const double* const* inputs, double* const* outputs, std::int32_t frames) {
    if (frames <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(frames);
    if (ScriptEqual(SliderValues[StandbySlider], 0)) {
        std::fill_n(outputs[0], count, 0.0);
        std::fill_n(outputs[1], count, 0.0);
        SampleSlots[0] = 0;
        SampleSlots[1] = 0;
        return true;
    }
    // Sliders change only between blocks: what DoSample reads per frame
    // holds for the whole block.
    ReadStageLayout();
    StageRunLayout run;
    run.smoother = smootherStage_ >= 0;
    run.before = run.smoother ? smootherStage_ + 1 : stageCount_;
    run.after = run.smoother ? stageCount_ - run.before : 0;
    run.drive = drive;
    run.limit = stageLimit;
    run.saturation = stageSaturation;
    run.lowpassCoef = lowpassCoef;
    const int levels = OversampleLevels();

    for (std::size_t done = 0; done < count;) {
        const std::size_t stretch = std::min(count - done, BlockFrames);
        RunChainBlock(inputs[0] + done, outputs[0] + done, outputs[1] + done, stretch, levels, run);
        done += stretch;
    }
    SampleSlots[0] = outputs[0][count - 1];
    SampleSlots[1] = outputs[1][count - 1];
    return true;
}

void TTavrinEffect::RunChainBlock(const double* input, double* outLeft, double* outRight, std::size_t frames,
                                  int levels, const StageRunLayout& run) {
    OversampledStretch stretch{blockScratchA_, blockScratchB_, frames, {&hbInner, &hbMiddle, &hbOuter}, levels};

    InputHighpass highpass = LoadInputHighpass();
    for (std::size_t i = 0; i < frames; ++i) stretch.current[i] = highpass.Step(input[i]);
    StoreInputHighpass(highpass);

    const double* chainValues = oversampledKernel_(stretch, run, lowpassState);

    ToneStack tone = LoadToneStack();
    const double gain = outputGain;
    double chain = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        chain = chainValues[i];
        // As in DoSample: a value that is not finite never enters the tone stack.
        if (!std::isfinite(chain)) chain = 0;
        double out = tone.Step(chain) * gain;
        outLeft[i] = out;
        outRight[i] = out;
    }
    StoreToneStack(tone);
    chainValue = chain;
}
