// SPDX-License-Identifier: GPL-3.0-or-later
// An axis-aligned rectangle in pixels; right and bottom are exclusive edges.
#pragma once

#include "platform/kit/CPoint.h"

#include <algorithm>

// Does the rectangle arithmetic for layout, clipping and repaint areas. Nothing forces the corners
// into order, so width and height can be negative until normalize is called, and isEmpty counts
// such a rectangle as empty. The methods that change the rectangle return it, so that calls can be
// chained.
struct CRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    CRect() = default;
    CRect(double left, double top, double right, double bottom) : left(left), top(top), right(right), bottom(bottom) {}

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(double dx, double dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }

    // Swaps corners so that left <= right and top <= bottom.
    CRect& normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }

    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    CRect intersected(const CRect& other) const {
        CRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom));
        // Rectangles that only touch share nothing: 0..10 and 10..20 give left 10 and right 10,
        // which is empty and becomes the all-zero rectangle.
        return r.isEmpty() ? CRect() : r;
    }

    // The smallest rectangle holding both; an empty operand adds nothing.
    CRect united(const CRect& other) const {
        // Without this check an all-zero rectangle would stretch the result to the origin.
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        return CRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                     std::max(bottom, other.bottom));
    }

    bool operator==(const CRect&) const = default;
};
