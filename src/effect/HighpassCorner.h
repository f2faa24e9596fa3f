// The corner of the input high-pass, in whole hertz, for a cutoff slider
// value 0..100: the slider is a note 16 to 136.103 (1.20103 notes a step),
// 8.17742 e^(0.0573... note) turns it into a frequency, floored to whole
// hertz, from 20 Hz at 0 to 20 kHz at 100. The coefficients and every
// readout of the corner use this one expression; each number keeps its
// written form for bit-exact output.
#pragma once

#include <cmath>

inline double HighpassCornerHz(double cutoffSlider) {
    const double note = 1.20103 * cutoffSlider + 16;
    return std::floor(8.17742 * std::exp(note * 0.05732506661926935));
}
