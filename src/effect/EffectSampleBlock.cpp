// SPDX-License-Identifier: GPL-3.0-or-later
// The sample section over whole blocks. Between the input high-pass and the
// tone stack the chain is FIR filters (the half-band levels) and memoryless
// stages, except the one-pole smoother, so a stretch of frames goes up
// through the levels one level at a time, through the stage kernel (vector
// lanes over independent samples, the smoother along the stretch in time
// order), and down again. Every sample meets the operations of DoSample in
// the same order, so the result is the same to the last bit.
//
// The high-pass, the smoother and the tone stack are each a chain of
// dependent operations that no vector shortens, so they run side by side
// instead: while stretch k is in the oversampled part, the high-pass works
// on stretch k+1 and the tone stack on stretch k-1.
#include <algorithm>
#include <cmath>

#include "effect/PreampParameters.h"
#include "effect/TTavrinEffect.h"

void TTavrinEffect::PreampBlock(const double* const* inputs, double* const* outputs, std::int32_t frames) {
    const std::size_t count = static_cast<std::size_t>(frames);
    if (ScriptEqual(SliderValues[Slider::Standby], 0)) {
        std::fill_n(outputs[0], count, 0.0);
        std::fill_n(outputs[1], count, 0.0);
        SampleSlots[0] = 0;
        SampleSlots[1] = 0;
        return;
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

    HostRateWork work{LoadInputHighpass(), LoadToneStack(), outputGain};
    const double* input = inputs[0];
    // The first stretch through the high-pass on its own; stretch k (at
    // `done`) then goes through the oversampled part while the high-pass takes
    // stretch k+1 and the tone stack stretch k-1 (of `previous` frames).
    std::size_t stretch = std::min(count, BlockFrames);
    work.highpassIn = input;
    work.highpassOut = nextStretch_;
    work.highpassFrames = stretch;
    work.RunUntil(stretch);
    std::size_t previous = 0;
    for (std::size_t done = 0; done < count; done += stretch) {
        stretch = std::min(count - done, BlockFrames);
        const std::size_t following = std::min(count - done - stretch, BlockFrames);
        work.highpassIn = input + done + stretch;
        work.highpassFrames = following;
        work.toneIn = lastStretch_;
        work.outLeft = outputs[0] + done - previous;
        work.outRight = outputs[1] + done - previous;
        work.toneFrames = previous;
        work.done = 0;
        RunStretch(stretch, levels, run, work);
        previous = stretch;
    }
    // The last stretch through the tone stack on its own.
    work.highpassFrames = 0;
    work.toneIn = lastStretch_;
    work.outLeft = outputs[0] + count - previous;
    work.outRight = outputs[1] + count - previous;
    work.toneFrames = previous;
    work.done = 0;
    work.RunUntil(previous);

    StoreInputHighpass(work.highpass);
    StoreToneStack(work.tone);
    chainValue = work.chain;
    SampleSlots[0] = outputs[0][count - 1];
    SampleSlots[1] = outputs[1][count - 1];
}

void TTavrinEffect::RunStretch(std::size_t frames, int levels, const StageRunLayout& run, HostRateWork& work) {
    // The high-pass fills nextStretch_ with the following stretch meanwhile.
    std::copy_n(nextStretch_, frames, blockScratchA_);
    OversampledStretch stretch{blockScratchA_, blockScratchB_, frames, {&hbInner, &hbMiddle, &hbOuter}, levels};
    const double* result = oversampledKernel_(stretch, run, lowpassState, work);
    // Whatever of the host-rate work the kernel left, before the tone stack's
    // input is replaced.
    work.StepUntil(work.Frames());
    std::copy_n(result, frames, lastStretch_);
}
