// The two recursive filters of the chain at the host rate, each a copy of its
// coefficients and memory that runs sample by sample. The per-frame path and
// the block path both load one from the effect's variables, step it and store
// its memory back, so the two evaluate the same expressions.
#pragma once

// The resonant input high-pass biquad.
struct InputHighpass {
    double a0, a1, a2, b1, b2;
    double x1, x2, y1, y2;  // previous inputs and outputs, newest first

    double Step(double x) {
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

    double Step(double chain) {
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
