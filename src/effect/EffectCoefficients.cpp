// The slider section: every coefficient the sample section uses, derived from
// the sliders in one pass.
#include <cmath>

#include "effect/HighpassCorner.h"
#include "effect/StageBounds.h"
#include "effect/TTavrinEffect.h"

namespace {

constexpr double pi = 3.141592653589793;

// The smoother inside the gain-stage run is a one-pole low-pass at 2500 Hz:
// its coefficient is 1 - e^(-2 pi 2500 / rate). 15707.963267948966 is
// 2 pi 2500 written out, and e is written 2.71828 rather than std::exp: both
// written forms stay, because they decide the output to the last bit.
constexpr double SmootherRadiansPerSecond = 15707.963267948966;
constexpr double SmootherE = 2.71828;

// The output stage scales the whole chain down to a usable level.
constexpr double OutputScale = 0.15;

// A rate the filters may be designed at before the host has given a usable one.
constexpr double FallbackSampleRate = 44100;

}  // namespace

void TTavrinEffect::DoSlider() { UpdateCoefficients(); }

void TTavrinEffect::UpdateCoefficients() {
    // A rate of 0 (no host yet), a negative one or one that is not finite would
    // turn every coefficient into NaN: design at the last usable rate instead,
    // or at 44100 Hz when none has been seen since the reset.
    if (sampleRate > 0 && std::isfinite(sampleRate))
        designRate = sampleRate;
    else if (!(designRate > 0))
        designRate = FallbackSampleRate;
    double rate = designRate;

    UpdateOversampling();
    oversampledRate = std::pow(2.0, oversampleIndex) * rate;
    lowpassCoef = 1 - std::pow(SmootherE, -SmootherRadiansPerSecond / oversampledRate);

    UpdateInputHighpass(rate);

    // 6 dB (not 6.02) per doubling: outputDbDivisor is 6 / ln 2.
    outputGain = std::exp(SliderValues[Slider::Output] / outputDbDivisor) * OutputScale;
    // Gain 0.1..1 drives the stages by pi/20..pi/2.
    drive = pi * SliderValues[Slider::Gain] * 0.5;
    StageBounds bounds = StageBoundsFor(drive);
    stageLimit = bounds.limit;
    stageSaturation = bounds.saturation;

    UpdateToneStack(rate);
    ClearFilterMemories();
}

void TTavrinEffect::UpdateOversampling() {
    oversampleIndex = ScriptMax(0, ScriptMin(3, std::trunc(SliderValues[Slider::Oversample])));
    if (ScriptNotEqual(lastOversampleIndex, oversampleIndex)) {
        latency = MemoryAt(oversampleIndex);
        lastOversampleIndex = oversampleIndex;
    }
}

// A resonant two-pole high-pass at the slider's corner (HighpassCorner.h).
// The resonance in dB sets the damping 10^((1.5 - dB) / 20): 1.5 dB of peak at
// the lowest setting. Every number keeps its written form for bit-exact output.
void TTavrinEffect::UpdateInputHighpass(double rate) {
    hpCutoffHz = HighpassCornerHz(SliderValues[Slider::Cutoff]);
    double w = pi * (2 * hpCutoffHz / rate);
    hpDamping = std::pow(10.0, (1.5 - SliderValues[Slider::Resonance]) * 0.05);
    double d = hpDamping * 0.5 * std::sin(w);
    hpBeta = (1 - d) * 0.5 / (d + 1);
    hpGamma = (hpBeta + 0.5) * std::cos(w);
    hpAlpha = (hpBeta + 0.5 + hpGamma) * 0.25;
    hpA0 = 2 * hpAlpha;
    hpA1 = -4 * hpAlpha;
    hpA2 = 2 * hpAlpha;
    hpB1 = -2 * hpGamma;
    hpB2 = 2 * hpBeta;
}

// Analog model of the passive treble/bass/middle network, taken to the host
// rate by the bilinear transform without prewarping.
void TTavrinEffect::UpdateToneStack(double rate) {
    // The bass pot is an audio taper: half travel gives 10^(-15/20).
    bassPos = (std::pow(bassTaperBase, SliderValues[Slider::Bass]) - 1) / (bassTaperBase - 1);
    middlePos = SliderValues[Slider::Middle];
    treblePos = SliderValues[Slider::Treble];

    const double C1 = toneC1, C2 = toneC2, C3 = toneC3;
    const double R1 = toneR1, R2 = toneR2, R3 = toneR3, R4 = toneR4;
    const double l = bassPos, m = middlePos, t = treblePos;
    const double mm = m * m;
    const double R3R3 = R3 * R3;

    toneAnalogB1 = t * C1 * R1 + m * C3 * R3 + l * (C1 * R2 + C2 * R2) + (C1 * R3 + C2 * R3);
    toneAnalogB2 = t * (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4) - mm * (C1 * C3 * R3R3 + C2 * C3 * R3R3) +
                   m * (C1 * C3 * R1 * R3 + C1 * C3 * R3R3 + C2 * C3 * R3R3) +
                   l * (C1 * C2 * R1 * R2 + C1 * C2 * R2 * R4 + C1 * C3 * R2 * R4) +
                   l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) +
                   (C1 * C2 * R1 * R3 + C1 * C2 * R3 * R4 + C1 * C3 * R3 * R4);
    toneAnalogB3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                   mm * (C1 * C2 * C3 * R1 * R3R3 + C1 * C2 * C3 * R3R3 * R4) +
                   m * (C1 * C2 * C3 * R1 * R3R3 + C1 * C2 * C3 * R3R3 * R4) + t * C1 * C2 * C3 * R1 * R3 * R4 -
                   t * m * C1 * C2 * C3 * R1 * R3 * R4 + t * l * C1 * C2 * C3 * R1 * R2 * R4;
    toneAnalogA0 = 1;
    toneAnalogA1 = (C1 * R1 + C1 * R3 + C2 * R3 + C2 * R4 + C3 * R4) + m * C3 * R3 + l * (C1 * R2 + C2 * R2);
    toneAnalogA2 = m * (C1 * C3 * R1 * R3 - C2 * C3 * R3 * R4 + C1 * C3 * R3R3 + C2 * C3 * R3R3) +
                   l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) - mm * (C1 * C3 * R3R3 + C2 * C3 * R3R3) +
                   l * (C1 * C2 * R2 * R4 + C1 * C2 * R1 * R2 + C1 * C3 * R2 * R4 + C2 * C3 * R2 * R4) +
                   (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4 + C1 * C2 * R3 * R4 + C1 * C2 * R1 * R3 + C1 * C3 * R3 * R4 +
                    C2 * C3 * R3 * R4);
    toneAnalogA3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                   mm * (C1 * C2 * C3 * R1 * R3R3 + C1 * C2 * C3 * R3R3 * R4) +
                   m * (C1 * C2 * C3 * R3R3 * R4 + C1 * C2 * C3 * R1 * R3R3 - C1 * C2 * C3 * R1 * R3 * R4) +
                   l * C1 * C2 * C3 * R1 * R2 * R4 + C1 * C2 * C3 * R1 * R3 * R4;

    const double b1 = toneAnalogB1, b2 = toneAnalogB2, b3 = toneAnalogB3;
    const double a0 = toneAnalogA0, a1 = toneAnalogA1, a2 = toneAnalogA2, a3 = toneAnalogA3;
    // 2 / T with T = 1 / rate: written so, not as 2 * rate, which can round
    // differently and would change the output's last bits.
    toneBilinearC = 2 / (1 / rate);
    const double c = toneBilinearC;
    const double cc = c * c;
    const double ccc = c * c * c;
    toneDigitalB0 = -b1 * c - b2 * cc - b3 * ccc;
    toneDigitalB1 = -b1 * c + b2 * cc + 3 * b3 * ccc;
    toneDigitalB2 = b1 * c + b2 * cc - 3 * b3 * ccc;
    toneDigitalB3 = b1 * c - b2 * cc + b3 * ccc;
    toneDigitalA0 = -a0 - a1 * c - a2 * cc - a3 * ccc;
    toneDigitalA1 = -3 * a0 - a1 * c + a2 * cc + 3 * a3 * ccc;
    toneDigitalA2 = -3 * a0 + a1 * c + a2 * cc - 3 * a3 * ccc;
    toneDigitalA3 = -a0 + a1 * c - a2 * cc + a3 * ccc;

    double r = 1 / toneDigitalA0;
    toneB0 = toneDigitalB0 * r;
    toneB1 = toneDigitalB1 * r;
    toneB2 = toneDigitalB2 * r;
    toneB3 = toneDigitalB3 * r;
    toneA1 = toneDigitalA1 * r;
    toneA2 = toneDigitalA2 * r;
    toneA3 = toneDigitalA3 * r;
}

// A new design starts the high-pass and the tone stack from silence; the
// smoother and the oversampling levels carry on.
void TTavrinEffect::ClearFilterMemories() {
    hpX1 = hpX2 = hpY1 = hpY2 = 0;
    toneX1 = toneX2 = toneX3 = 0;
    toneY1 = toneY2 = toneY3 = 0;
}
