// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's scale (device pixels per panel pixel) and where it comes from.
// Each format's glue and the platform feed the sources; the first one that
// says something wins: the user's choice, then the host, then the system,
// else 100 %.
#pragma once

#include <array>
#include <optional>

struct PanelScaleSources {
    std::optional<double> user;
    std::optional<double> host;
    std::optional<double> system;
};

inline constexpr double kSmallestPanelScale = 1.0;
inline constexpr double kLargestPanelScale = 3.0;
// The sizes the panel's menu offers, in percent.
inline constexpr std::array<int, 7> kPanelScalePercents = {100, 125, 150, 175, 200, 250, 300};

// A scale a source gave, brought into the panel's range; none for a value
// that says nothing (not a number, zero or less).
std::optional<double> UsablePanelScale(double scale);
double ResolvePanelScale(const PanelScaleSources& sources);
