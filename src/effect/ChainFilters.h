// SPDX-License-Identifier: GPL-3.0-or-later
// The two recursive filters of the chain at the host rate, each a copy of its
// coefficients and memory that runs sample by sample. The per-frame path and
// the block path both load one from the effect's variables, step it and store
// its memory back, so the two evaluate the same expressions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// The resonant input high-pass biquad.
struct InputHighpass {
    double a0, a1, a2, b1, b2;
    double x1, x2, y1, y2;  // previous inputs and outputs, newest first

    [[gnu::always_inline]] double Step(double x) {
        double y = a0 * x + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The third-order tone-stack filter, fed the chain value plus a tiny offset.
struct ToneStack {
    double b0, b1, b2, b3, a1, a2, a3;
    double x1, x2, x3, y1, y2, y3;  // previous inputs and outputs, newest first

    [[gnu::always_inline]] double Step(double chain) {
        // A constant 1e-10 on the input keeps the filter's memory away from
        // denormal numbers in silence; the stack has no gain at DC, so it
        // never reaches the output as an offset.
        double x = chain + 1e-10;
        double y = b0 * x + b1 * x1 + b2 * x2 + b3 * x3 - a1 * y1 - a2 * y2 - a3 * y3;
        x3 = x2;
        x2 = x1;
        x1 = x;
        y3 = y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The host-rate filters of the block path for the stretches either side of
// the one in the oversampled part: the high-pass over the next stretch's
// input and the tone stack over the previous stretch's chain values. Each is
// one long chain of dependent operations, as is the smoother; stepped in
// between the smoother's steps, the CPU works on all three at once. Frame i
// of each sees exactly the operations DoSample gives it.
struct HostRateWork {
    InputHighpass highpass;
    ToneStack tone;
    double gain;
    double chain = 0;  // the last value that entered the tone stack

    const double* highpassIn = nullptr;
    double* highpassOut = nullptr;
    std::size_t highpassFrames = 0;
    const double* toneIn = nullptr;
    double* outLeft = nullptr;
    double* outRight = nullptr;
    std::size_t toneFrames = 0;
    std::size_t done = 0;  // frames stepped of both

    std::size_t Frames() const { return std::max(highpassFrames, toneFrames); }

    // Inlined into the kernels, which step a frame at a time between
    // smoother steps, so that calling it never spills the stage vectors
    // held in registers.
    [[gnu::always_inline]] void StepUntil(std::size_t end) { StepFilters(highpass, tone, chain, end); }

    // A long run of frames with nothing alongside (a block's first and last
    // stretch): the filters as locals, which the stores to the buffers cannot
    // reach, so that their memory stays in registers along the loop.
    void RunUntil(std::size_t end) {
        InputHighpass runHighpass = highpass;
        ToneStack runTone = tone;
        double runChain = chain;
        StepFilters(runHighpass, runTone, runChain, end);
        highpass = runHighpass;
        tone = runTone;
        chain = runChain;
    }

    // Keeps pace with a pass of `total` steps that has reached `reached`.
    [[gnu::always_inline]] void KeepPace(std::size_t reached, std::size_t total) {
        StepUntil(reached * Frames() / total);
    }

private:
    [[gnu::always_inline]] void StepFilters(InputHighpass& filter, ToneStack& stack, double& value, std::size_t end) {
        // Read once: a store to the buffers could otherwise be taken to
        // change them.
        const double* const filterIn = highpassIn;
        double* const filterOut = highpassOut;
        const std::size_t filterFrames = highpassFrames;
        const double* const stackIn = toneIn;
        double* const left = outLeft;
        double* const right = outRight;
        const std::size_t stackFrames = toneFrames;
        const double stackGain = gain;
        std::size_t frame = done;
        for (; frame < end; ++frame) {
            if (frame < filterFrames) filterOut[frame] = filter.Step(filterIn[frame]);
            if (frame < stackFrames) {
                value = stackIn[frame];
                // As in DoSample: a value that is not finite never enters the tone stack.
                if (!std::isfinite(value)) value = 0;
                const double out = stack.Step(value) * stackGain;
                left[frame] = out;
                right[frame] = out;
            }
        }
        done = frame;
    }
};
