// SPDX-License-Identifier: GPL-3.0-or-later
// A point in pixels, x to the right and y downwards.
#pragma once

struct CPoint {
    double x = 0.0;
    double y = 0.0;

    CPoint() = default;
    CPoint(double x, double y) : x(x), y(y) {}

    CPoint& offset(double dx, double dy) {
        x += dx;
        y += dy;
        return *this;
    }
    bool operator==(const CPoint&) const = default;
};
