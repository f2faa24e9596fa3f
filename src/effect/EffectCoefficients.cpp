// The slider section: every coefficient the sample section uses, derived from
// the sliders in one pass.
#include <cmath>

#include "effect/StageBounds.h"
#include "effect/TTavrinEffect.h"

namespace {

constexpr double pi = 3.141592653589793;

// A rate the filters may be designed at before the host has given a usable one.
constexpr double fallbackSampleRate = 44100;

constexpr int CutoffSlider = 1;
constexpr int ResonanceSlider = 2;
constexpr int GainSlider = 3;
constexpr int BassSlider = 11;
constexpr int MiddleSlider = 13;
constexpr int TrebleSlider = 15;
constexpr int OutputSlider = 16;
constexpr int OversampleSlider = 20;

}  // namespace

void TTavrinEffect::DoSlider() { UpdateCoefficients(); }

void TTavrinEffect::UpdateCoefficients() {
    // A rate of 0 (no host yet), a negative one or one that is not finite would
    // turn every coefficient into NaN: design at the last usable rate instead,
    // or at 44100 Hz when none has been seen since the reset.
    if (sampleRate > 0 && std::isfinite(sampleRate))
        designRate = sampleRate;
    else if (!(designRate > 0))
        designRate = fallbackSampleRate;
    double rate = designRate;

    UpdateOversampling();
    oversampledRate = std::pow(2.0, oversampleIndex) * rate;
    lowpassCoef = 1 - std::pow(2.71828, -15707.963267948966 / oversampledRate);

    UpdateInputHighpass(rate);

    outputGain = std::exp(SliderValues[OutputSlider] / outputDbDivisor) * 0.15;
    drive = pi * SliderValues[GainSlider] * 0.5;
    StageBounds bounds = StageBoundsFor(drive);
    stageLimit = bounds.limit;
    stageSaturation = bounds.saturation;

    UpdateToneStack(rate);
    ClearFilterMemories();
}

void TTavrinEffect::UpdateOversampling() {
    oversampleIndex = ScriptMax(0, ScriptMin(3, std::trunc(SliderValues[OversampleSlider])));
    if (ScriptNotEqual(lastOversampleIndex, oversampleIndex)) {
        latency = MemoryAt(oversampleIndex);
        lastOversampleIndex = oversampleIndex;
    }
}

void TTavrinEffect::UpdateInputHighpass(double rate) {
    double note = 1.20103 * SliderValues[CutoffSlider] + 16;
    hpCutoffHz = std::floor(8.17742 * std::exp(note * 0.05732506661926935));
    double w = pi * (2 * hpCutoffHz / rate);
    hpDamping = std::pow(10.0, (1.5 - SliderValues[ResonanceSlider]) * 0.05);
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
    bassPos = (std::pow(bassTaperBase, SliderValues[BassSlider]) - 1) / (bassTaperBase - 1);
    middlePos = SliderValues[MiddleSlider];
    treblePos = SliderValues[TrebleSlider];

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
                   (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4 + C1 * C2 * R3 * R4 + C1 * C2 * R1 * R3 +
                    C1 * C3 * R3 * R4 + C2 * C3 * R3 * R4);
    toneAnalogA3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                   mm * (C1 * C2 * C3 * R1 * R3R3 + C1 * C2 * C3 * R3R3 * R4) +
                   m * (C1 * C2 * C3 * R3R3 * R4 + C1 * C2 * C3 * R1 * R3R3 - C1 * C2 * C3 * R1 * R3 * R4) +
                   l * C1 * C2 * C3 * R1 * R2 * R4 + C1 * C2 * C3 * R1 * R3 * R4;

    const double b1 = toneAnalogB1, b2 = toneAnalogB2, b3 = toneAnalogB3;
    const double a0 = toneAnalogA0, a1 = toneAnalogA1, a2 = toneAnalogA2, a3 = toneAnalogA3;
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
