// SPDX-License-Identifier: GPL-3.0-or-later
#include "Textures.h"

#include <cmath>
#include <numbers>

namespace artwork {

// Pebbled black vinyl: a fine bump field lit from the top left.
Color tolexTexture(double x, double y) {
    const double scale = 1.7;
    const double here = valueNoise(x / scale, y / scale, 1);
    const double towardLight = valueNoise((x - 0.8) / scale, (y - 0.8) / scale, 1);
    const double relief = (towardLight - here) * 0.05;
    const double level = 0.085 + relief + (valueNoise(x / 40.0, y / 40.0, 2) - 0.5) * 0.01;
    return opaque(level, level * 0.98, level * 0.96);
}

// Basket weave: pairs of threads alternate over and under every pitch;
// every fourth warp thread is a gold one.
Color grilleTexture(double x, double y) {
    const double pitch = 3.0;
    const int column = static_cast<int>(std::floor(x / pitch));
    const int row = static_cast<int>(std::floor(y / pitch));
    const bool weftOnTop = ((column / 2 + row / 2) & 1) == 0;
    const double across = weftOnTop ? (y / pitch - row) : (x / pitch - column);
    const double roundness = std::sin(std::numbers::pi * across);
    Color thread;
    double variation;
    if (weftOnTop) {
        thread = opaque(0.34, 0.13, 0.10);
        variation = hashNoise(row, 0, 21);
    } else if (column % 4 == 0) {
        thread = opaque(0.46, 0.36, 0.22);
        variation = hashNoise(column, 0, 22);
    } else {
        thread = opaque(0.28, 0.11, 0.09);
        variation = hashNoise(column, 0, 23);
    }
    const double fibre = (hashNoise(static_cast<int>(x * 2), static_cast<int>(y * 2), 24) - 0.5) * 0.12;
    const double level = (0.35 + 0.65 * roundness) * (0.9 + 0.2 * variation) + fibre;
    return scaled(thread, level);
}

// Horizontal brushing: long faint streaks over short sharp ones over grain.
Color brushedMetalTexture(double x, double y) {
    const double longStreaks = valueNoise(x / 120.0, y * 1.3, 31) - 0.5;
    const double shortStreaks = valueNoise(x / 14.0, y * 1.7, 32) - 0.5;
    const double grain = hashNoise(static_cast<int>(x), static_cast<int>(y), 33) - 0.5;
    const double level = 0.72 + 0.06 * longStreaks + 0.06 * shortStreaks + 0.025 * grain;
    return opaque(level * 0.99, level, level * 1.02);
}

}  // namespace artwork
