// SPDX-License-Identifier: GPL-3.0-or-later
// A second, free-standing implementation of the preamp's arithmetic: plain
// structs and functions, no runtime object, no slots. The effect's output is
// compared with it bit for bit, and the benchmark uses it as the floor for a
// per-frame design. Keep it written from the formulas, not from the effect's
// sources, so that one cannot inherit a slip from the other.
#pragma once

#include <cmath>

namespace preamp_reference {

// The ten controls with the defaults a fresh instance starts from.
struct Controls {
    double cutoff = 50;    // Input HP Cutoff, 0..100
    double resonance = 0;  // Input HP Resonance, dB
    double gain = 1;       // Gain
    double stages = 9;     // Stages
    double standby = 1;    // 0 mutes
    double bass = 0.5;
    double middle = 0.5;
    double treble = 0.5;
    double output = 0;      // Output, dB
    double oversample = 3;  // 0 Off, 1 2x, 2 4x, 3 8x
};

// Everything the audio path needs, derived once from the controls and the rate.
struct Design {
    int oversampleIndex = 0;
    int latency = 0;
    double oversampledRate = 0;
    double lowpassCoef = 0;
    double hpCutoffHz = 0;
    double hpDamping = 0;
    double hpA0 = 0, hpA1 = 0, hpA2 = 0, hpB1 = 0, hpB2 = 0;
    double outputGain = 0;
    double drive = 0;
    double bassPos = 0;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0;  // tone stack, normalised
    double a1 = 0, a2 = 0, a3 = 0;
    bool muted = false;
    int stageCount = 0;      // whole stages per run
    int smootherAfter = -1;  // zero-based stage after which the smoother runs, -1 for never
};

inline constexpr double kPi = 3.141592653589793;

inline Design MakeDesign(const Controls& c, double rate) {
    Design d;
    double idx = std::trunc(c.oversample);
    if (idx > 3) idx = 3;
    if (idx < 0) idx = 0;
    d.oversampleIndex = static_cast<int>(idx);
    static constexpr int latencies[4] = {0, 3, 4, 5};
    d.latency = latencies[d.oversampleIndex];
    d.oversampledRate = std::pow(2.0, idx) * rate;
    d.lowpassCoef = 1 - std::pow(2.71828, -15707.963267948966 / d.oversampledRate);

    double note = 1.20103 * c.cutoff + 16;
    d.hpCutoffHz = std::floor(8.17742 * std::exp(note * 0.05732506661926935));
    double w = kPi * (2 * d.hpCutoffHz / rate);
    d.hpDamping = std::pow(10.0, (1.5 - c.resonance) * 0.05);
    double damp = d.hpDamping * 0.5 * std::sin(w);
    double beta = (1 - damp) * 0.5 / (damp + 1);
    double gamma = (beta + 0.5) * std::cos(w);
    double alpha = (beta + 0.5 + gamma) * 0.25;
    d.hpA0 = 2 * alpha;
    d.hpA1 = -4 * alpha;
    d.hpA2 = 2 * alpha;
    d.hpB1 = -2 * gamma;
    d.hpB2 = 2 * beta;

    d.outputGain = std::exp(c.output / 8.65617025) * 0.15;
    d.drive = kPi * c.gain * 0.5;

    const double taper = 21.375950097876814;
    double l = (std::pow(taper, c.bass) - 1) / (taper - 1);
    double m = c.middle;
    double t = c.treble;
    d.bassPos = l;

    const double C1 = 6.8e-10, C2 = 2e-8, C3 = 2e-8;
    const double R1 = 250000, R2 = 1000000, R3 = 25000, R4 = 47000;
    const double R3sq = R3 * R3;
    const double msq = m * m;

    double nb1 = t * C1 * R1 + m * C3 * R3 + l * (C1 * R2 + C2 * R2) + (C1 * R3 + C2 * R3);
    double nb2 = t * (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4) - msq * (C1 * C3 * R3sq + C2 * C3 * R3sq) +
                 m * (C1 * C3 * R1 * R3 + C1 * C3 * R3sq + C2 * C3 * R3sq) +
                 l * (C1 * C2 * R1 * R2 + C1 * C2 * R2 * R4 + C1 * C3 * R2 * R4) +
                 l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) +
                 (C1 * C2 * R1 * R3 + C1 * C2 * R3 * R4 + C1 * C3 * R3 * R4);
    double nb3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                 msq * (C1 * C2 * C3 * R1 * R3sq + C1 * C2 * C3 * R3sq * R4) +
                 m * (C1 * C2 * C3 * R1 * R3sq + C1 * C2 * C3 * R3sq * R4) + t * C1 * C2 * C3 * R1 * R3 * R4 -
                 t * m * C1 * C2 * C3 * R1 * R3 * R4 + t * l * C1 * C2 * C3 * R1 * R2 * R4;
    double na0 = 1;
    double na1 = (C1 * R1 + C1 * R3 + C2 * R3 + C2 * R4 + C3 * R4) + m * C3 * R3 + l * (C1 * R2 + C2 * R2);
    double na2 = m * (C1 * C3 * R1 * R3 - C2 * C3 * R3 * R4 + C1 * C3 * R3sq + C2 * C3 * R3sq) +
                 l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) - msq * (C1 * C3 * R3sq + C2 * C3 * R3sq) +
                 l * (C1 * C2 * R2 * R4 + C1 * C2 * R1 * R2 + C1 * C3 * R2 * R4 + C2 * C3 * R2 * R4) +
                 (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4 + C1 * C2 * R3 * R4 + C1 * C2 * R1 * R3 + C1 * C3 * R3 * R4 +
                  C2 * C3 * R3 * R4);
    double na3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                 msq * (C1 * C2 * C3 * R1 * R3sq + C1 * C2 * C3 * R3sq * R4) +
                 m * (C1 * C2 * C3 * R3sq * R4 + C1 * C2 * C3 * R1 * R3sq - C1 * C2 * C3 * R1 * R3 * R4) +
                 l * C1 * C2 * C3 * R1 * R2 * R4 + C1 * C2 * C3 * R1 * R3 * R4;

    double k = 2 / (1 / rate);
    double k2 = k * k;
    double k3 = k * k * k;
    double B0 = -nb1 * k - nb2 * k2 - nb3 * k3;
    double B1 = -nb1 * k + nb2 * k2 + 3 * nb3 * k3;
    double B2 = nb1 * k + nb2 * k2 - 3 * nb3 * k3;
    double B3 = nb1 * k - nb2 * k2 + nb3 * k3;
    double A0 = -na0 - na1 * k - na2 * k2 - na3 * k3;
    double A1 = -3 * na0 - na1 * k + na2 * k2 + 3 * na3 * k3;
    double A2 = -3 * na0 + na1 * k + na2 * k2 - 3 * na3 * k3;
    double A3 = -na0 + na1 * k - na2 * k2 + na3 * k3;
    double r = 1 / A0;
    d.b0 = B0 * r;
    d.b1 = B1 * r;
    d.b2 = B2 * r;
    d.b3 = B3 * r;
    d.a1 = A1 * r;
    d.a2 = A2 * r;
    d.a3 = A3 * r;

    d.muted = c.standby > -0.00001 && c.standby < 0.00001;
    d.stageCount = c.stages >= 1 ? static_cast<int>(std::trunc(c.stages)) : 0;
    for (int stage = 0; stage < d.stageCount; ++stage) {
        double off = stage - (c.stages - 3);
        if (off > -0.00001 && off < 0.00001) d.smootherAfter = stage;
    }
    return d;
}

// One 2x interpolate/decimate level of the 7-tap half-band (-0.0228, 0, 0.275, 0.5, 0.275, 0, -0.0228).
struct HalfbandLevel {
    double in1 = 0, in2 = 0, in3 = 0;
    double odd1 = 0, odd2 = 0, odd3 = 0;
    double even1 = 0;
};

struct ChainState {
    double hpX1 = 0, hpX2 = 0, hpY1 = 0, hpY2 = 0;
    double smoother = 0;
    double toneX1 = 0, toneX2 = 0, toneX3 = 0, toneY1 = 0, toneY2 = 0, toneY3 = 0;
    HalfbandLevel inner, middle, outer;
};

inline double GainStages(const Design& d, ChainState& s, double v) {
    for (int stage = 0; stage < d.stageCount; ++stage) {
        double a = v * d.drive;
        double p = a * (1.2732395447 - std::fabs(a) * 0.4052847345);
        v = v + (p + (std::fabs(p) * p - p) * 0.225);
        if (stage == d.smootherAfter) {
            s.smoother = (v - s.smoother) * d.lowpassCoef + s.smoother;
            v = s.smoother;
        }
    }
    return v;
}

// Levels are passed outermost first; an empty list means the stage run itself.
template <int Depth>
inline double Oversampled(const Design& d, ChainState& s, HalfbandLevel* const* levels, double v) {
    if constexpr (Depth == 0) {
        return GainStages(d, s, v);
    } else {
        HalfbandLevel& h = *levels[0];
        double u = v * 1.98255352894528;
        double even = -0.0228 * (u + h.in3) + 0.275 * (h.in1 + h.in2);
        double odd = 0.5 * h.in1;
        h.in3 = h.in2;
        h.in2 = h.in1;
        h.in1 = u;
        double evenOut = Oversampled<Depth - 1>(d, s, levels + 1, even);
        double oddOut = Oversampled<Depth - 1>(d, s, levels + 1, odd);
        double z = -0.0228 * (oddOut + h.odd3) + 0.275 * (h.odd1 + h.odd2) + 0.5 * h.even1;
        h.odd3 = h.odd2;
        h.odd2 = h.odd1;
        h.odd1 = oddOut;
        h.even1 = evenOut;
        return z;
    }
}

// One frame, left input in, the value both outputs carry out.
inline double ProcessFrame(const Design& d, ChainState& s, double x) {
    if (d.muted) return 0;
    double y = d.hpA0 * x + d.hpA1 * s.hpX1 + d.hpA2 * s.hpX2 - d.hpB1 * s.hpY1 - d.hpB2 * s.hpY2;
    s.hpX2 = s.hpX1;
    s.hpX1 = x;
    s.hpY2 = s.hpY1;
    s.hpY1 = y;

    HalfbandLevel* const levels[3] = {&s.outer, &s.middle, &s.inner};
    double shaped;
    switch (d.oversampleIndex) {
    case 0:
        shaped = Oversampled<0>(d, s, levels, y);
        break;
    case 1:
        shaped = Oversampled<1>(d, s, levels + 2, y);
        break;
    case 2:
        shaped = Oversampled<2>(d, s, levels + 1, y);
        break;
    default:
        shaped = Oversampled<3>(d, s, levels, y);
        break;
    }

    double tx = shaped + 1e-10;
    double ty = d.b0 * tx + d.b1 * s.toneX1 + d.b2 * s.toneX2 + d.b3 * s.toneX3 - d.a1 * s.toneY1 - d.a2 * s.toneY2 -
                d.a3 * s.toneY3;
    s.toneX3 = s.toneX2;
    s.toneX2 = s.toneX1;
    s.toneX1 = tx;
    s.toneY3 = s.toneY2;
    s.toneY2 = s.toneY1;
    s.toneY1 = ty;
    return ty * d.outputGain;
}

// The effect clears the high-pass and tone-stack memories whenever its controls
// are recomputed; the smoother and half-band levels carry on.
inline void ClearFilterMemories(ChainState& s) {
    s.hpX1 = s.hpX2 = s.hpY1 = s.hpY2 = 0;
    s.toneX1 = s.toneX2 = s.toneX3 = s.toneY1 = s.toneY2 = s.toneY3 = 0;
}

}  // namespace preamp_reference
