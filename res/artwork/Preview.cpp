// SPDX-License-Identifier: GPL-3.0-or-later
// The skin with the filmstrip frames placed where the panel draws them, knobs
// at assorted positions, so that fit and light can be judged at a glance.
#include "Artwork.h"

#include <array>

namespace artwork {
namespace {

void drawFrame(cairo_t* cr, cairo_surface_t* strip, int frameSize, int frame, double x, double y) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, frameSize, frameSize);
    cairo_clip(cr);
    cairo_set_source_surface(cr, strip, x, y - frame * frameSize);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

cairo_surface_t* composePreview(cairo_surface_t* skin, cairo_surface_t* knobs, cairo_surface_t* toggle) {
    const int width = cairo_image_surface_get_width(skin);
    const int height = cairo_image_surface_get_height(skin);
    // Two panels: switch down with knobs spread, switch up with knobs at the ends.
    cairo_surface_t* preview = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * 2);
    cairo_t* cr = cairo_create(preview);
    constexpr std::array<int, 8> spread = {0, 4, 9, 15, 16, 22, 27, 31};
    for (int panel = 0; panel < 2; ++panel) {
        const double top = panel * height;
        cairo_set_source_surface(cr, skin, 0, top);
        cairo_paint(cr);
        for (int knob = 0; knob < 8; ++knob) {
            const int frame = panel == 0 ? spread[knob] : (knob % 2 ? kKnobFrames - 1 : 0);
            drawFrame(cr, knobs, kKnobFrameSize, frame, 88 + knob * 64, top + 168);
        }
        drawFrame(cr, toggle, kSwitchFrameSize, panel == 0 ? 1 : 0, 606, top + 174);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 13);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 5, top + 256 + 12);
        cairo_show_text(cr, "Quorin mod V1.0 ");
    }
    cairo_destroy(cr);
    return preview;
}

}  // namespace artwork
