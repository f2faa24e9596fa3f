// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse events for the snapshot, written as words:
//   down:X,Y[,BUTTON...]   press at X,Y; BUTTON is left (the default), right,
//                          middle, shift, control or alt, any combination
//   move:X,Y               move to X,Y
//   up:X,Y                 release at X,Y
// Coordinates are editor pixels from the top-left corner.
#pragma once

#include <cstdint>
#include <string>

enum class MouseAction { Down, Move, Up };

struct MouseStep {
    MouseAction action;
    double x;
    double y;
    // The kit's button flags, for a press.
    std::int32_t buttons;
};

// Throws SnapshotError on a word that does not read as an event.
MouseStep ParseMouseStep(const std::string& word);
