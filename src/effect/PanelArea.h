// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of the amplifier panel, in editor pixels.
#pragma once

struct PanelArea {
    double x1, y1, x2, y2;

    // Left and top edges belong to the area, right and bottom ones do not.
    constexpr bool Contains(double x, double y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
};
