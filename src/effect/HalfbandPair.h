// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of one 2x oversampling level: the interpolator's last three
// (scaled) inputs and the decimator's last processed samples, newest first,
// with the two halves of the level's arithmetic.
//
// Both are the 7-tap half-band filter h = (-0.0228, 0, 0.275, 0.5, 0.275, 0,
// -0.0228): the interpolator on the zero-stuffed input (even outputs use taps
// 0, 2, 4, 6, odd outputs the centre tap), the decimator at the odd positions
// of the processed stream. The current even-phase sample enters the next
// decimator output, not this one. A level delays by 3 samples of its input rate.
#pragma once

struct HalfbandPair {
    // 1 / 0.5044, the reciprocal of the even-phase tap sum: every value
    // entering an interpolator is scaled by it so that a level passes DC at
    // unit gain.
    static constexpr double kGain = 1.98255352894528;
    static constexpr double kOuterTap = -0.0228;
    static constexpr double kInnerTap = 0.275;
    static constexpr double kCentreTap = 0.5;

#pragma GCC diagnostic push
// Vector arguments never cross a call: the vector forms are always inlined.
#pragma GCC diagnostic ignored "-Wpsabi"
    // The three phases of the filter, for a double or a vector of doubles;
    // u, the scaled input, and the processed samples are newest first.
    template <class T>
    static T EvenPhase(T u, T u1, T u2, T u3) {
        return kOuterTap * (u + u3) + kInnerTap * (u1 + u2);
    }
    template <class T>
    static T OddPhase(T u1) {
        return kCentreTap * u1;
    }
    template <class T>
    static T DecimatedPhase(T odd, T odd1, T odd2, T odd3, T even1) {
        return kOuterTap * (odd + odd3) + kInnerTap * (odd1 + odd2) + kCentreTap * even1;
    }
#pragma GCC diagnostic pop

    double in1 = 0;
    double in2 = 0;
    double in3 = 0;
    double odd1 = 0;
    double odd2 = 0;
    double odd3 = 0;
    double even1 = 0;

    // One input sample becomes two at twice the rate, the even-phase (earlier) first.
    void Interpolate(double value, double& even, double& odd) {
        double u = value * kGain;
        even = EvenPhase(u, in1, in2, in3);
        odd = OddPhase(in1);
        in3 = in2;
        in2 = in1;
        in1 = u;
    }

    // Two processed samples (even phase first) become one at the input rate.
    double Decimate(double processedEven, double processedOdd) {
        double z = DecimatedPhase(processedOdd, odd1, odd2, odd3, even1);
        odd3 = odd2;
        odd2 = odd1;
        odd1 = processedOdd;
        even1 = processedEven;
        return z;
    }
};
