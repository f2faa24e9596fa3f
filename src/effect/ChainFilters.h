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

    // Inlined into the kernels, so that calling them never spills the stage
    // vectors held in registers.
    [[gnu::always_inline]] void StepUntil(std::size_t end) {
        for (; done < end; ++done) {
            if (done < highpassFrames) highpassOut[done] = highpass.Step(highpassIn[done]);
            if (done < toneFrames) {
                chain = toneIn[done];
                // As in DoSample: a value that is not finite never enters the tone stack.
                if (!std::isfinite(chain)) chain = 0;
                const double out = tone.Step(chain) * gain;
                outLeft[done] = out;
                outRight[done] = out;
            }
        }
    }

    // Keeps pace with a pass of `total` steps that has reached `reached`.
    [[gnu::always_inline]] void KeepPace(std::size_t reached, std::size_t total) { StepUntil(reached * Frames() / total); }
};
