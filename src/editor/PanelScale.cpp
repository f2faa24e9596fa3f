// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelScale.h"

#include <algorithm>
#include <cmath>

// Turns raw scale values into one the panel can use, taking the first usable source in a fixed
// order.
std::optional<double> UsablePanelScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0.0) return std::nullopt;
    return std::clamp(scale, kSmallestPanelScale, kLargestPanelScale);
}

double ResolvePanelScale(const PanelScaleSources& sources) {
    // A user value of 0 is passed over like a missing one, while 0.5 is raised to 1.0 and wins
    // over the host.
    for (const std::optional<double>& source : {sources.user, sources.host, sources.system}) {
        if (!source) continue;
        if (const std::optional<double> usable = UsablePanelScale(*source)) return *usable;
    }
    return kSmallestPanelScale;
}
