// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness as a broadcast meter reads it (ITU-R BS.1770 / EBU R128, through
// libebur128): integrated loudness and true peak of a mono signal.
#pragma once

#include <span>

struct Loudness {
    double integratedLufs = 0;
    double truePeakDbtp = 0;
};

Loudness MeasureLoudness(std::span<const float> samples, int sampleRate);
