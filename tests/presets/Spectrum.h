// SPDX-License-Identifier: GPL-3.0-or-later
// A coarse picture of a render's spectrum for comparing presets: where its
// energy centres and how much of it lies in the lows and the highs.
#pragma once

#include <span>

struct SpectrumSummary {
    double centroidHz = 0;
    double lowShareDb = 0;   // energy below 200 Hz against the whole, in dB
    double highShareDb = 0;  // energy above 3 kHz against the whole, in dB
};

SpectrumSummary SummariseSpectrum(std::span<const float> samples, int sampleRate);
