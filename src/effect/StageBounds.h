// SPDX-License-Identifier: GPL-3.0-or-later
// How far a gain-stage value may stray before the stage recursion
// v -> v + StageShape(v * drive) can no longer come back.
//
// In terms of a = v * drive the map is a -> a + drive * StageShape(a). The shape
// is odd and vanishes at 0 and +-pi. For a positive drive the points +-pi
// attract, and beyond a bound R the map throws a to the other side further out
// than it came from (|a'| > |a|), after which every stage multiplies the
// magnitude again until it overflows. R is the one root above pi of
// -2a = drive * StageShape(a) (a repelling two-cycle +-R); for a negative drive
// +-pi themselves repel, so R is pi. No orbit that stays bounded ever leaves
// [-R, R], so a check against R changes nothing for them.
#pragma once

struct StageBounds {
    double limit;       // largest |v| the recursion can still come back from (slightly widened)
    double saturation;  // the value an escaping stage is held at: pi / |drive|, with its sign
};

StageBounds StageBoundsFor(double drive);

// What a stage whose new value has passed the limit continues with. Not a
// number becomes 0.
double HoldStage(double value, double saturation);
