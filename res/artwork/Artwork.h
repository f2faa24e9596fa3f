// SPDX-License-Identifier: GPL-3.0-or-later
// The three panel pictures and a preview of them put together.
#pragma once

#include <cairo.h>

namespace artwork {

inline constexpr int kKnobFrames = 32;
inline constexpr int kKnobFrameSize = 64;
inline constexpr int kSwitchFrameSize = 40;

// Sizes at density 1; each is density() times as wide and high.
cairo_surface_t* drawSkin();    // 704 x 272
cairo_surface_t* drawKnobs();   // 64 x 2048, frames top to bottom
cairo_surface_t* drawSwitch();  // 40 x 80, lever up then lever down

// The skin with knob and switch frames at the places the panel draws them.
cairo_surface_t* composePreview(cairo_surface_t* skin, cairo_surface_t* knobs, cairo_surface_t* toggle);

}  // namespace artwork
