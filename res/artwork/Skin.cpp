// SPDX-License-Identifier: GPL-3.0-or-later
// The amplifier front: tolex cabinet, grille cloth with piping and a chrome
// logo, and the brushed control strip with its captions, knob recesses,
// corner screws, input jack and the place of the standby switch.
#include "Artwork.h"
#include "Raster.h"
#include "Textures.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace artwork {
namespace {

// Paints the panel from back to front on one cairo context, so each part covers what lies beneath
// it and drawSkin's order of calls matters. Coordinates are panel pixels; drawSkin scales the
// context once by the density, and fillWithTexture rasterises the shading functions at the same
// density. The drawing steps build a path, use it up with a fill or stroke, and leave source, font
// and line width changed, so the next part has to set its own. The density must be set beforehand
// and stay unchanged until drawSkin returns.
constexpr int kWidth = 704;
constexpr int kHeight = 272;

constexpr double kGrilleLeft = 16, kGrilleTop = 14, kGrilleRight = 688, kGrilleBottom = 134;
constexpr double kStripLeft = 16, kStripTop = 146, kStripRight = 688, kStripBottom = 252;
constexpr double kKnobY = 200;
constexpr double kRecessRadius = 29;
constexpr double kCaptionBaseline = 161;
// These centres have to agree with composePreview, which draws knob frames at 88 + knob * 64 and
// 168, 32 left of and above them. The pitch of 64 leaves 6 pixels between recesses of radius 29.
constexpr std::array<double, 8> kKnobX = {120, 184, 248, 312, 376, 440, 504, 568};
constexpr std::array<const char*, 8> kCaptions = {"HP CUT", "HP RES", "GAIN",   "STAGES",
                                                  "BASS",   "MIDDLE", "TREBLE", "OUTPUT"};
constexpr double kJackX = 54;
constexpr double kSwitchX = 626;  // centre of the switch frame drawn at (606, 174)

// Only builds the path; the caller fills, strokes or clips it. The new sub-path keeps cairo_arc
// from drawing a line from a leftover current point, and each further arc is joined to the last by
// a straight side. With y down the angles run clockwise from the top right corner. The radius may
// be at most half the shorter side.
void roundedRect(cairo_t* cr, double left, double top, double right, double bottom, double radius) {
    const double half = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - radius, top + radius, radius, -half, 0);
    cairo_arc(cr, right - radius, bottom - radius, radius, 0, half);
    cairo_arc(cr, left + radius, bottom - radius, radius, half, 2 * half);
    cairo_arc(cr, left + radius, top + radius, radius, 2 * half, 3 * half);
    cairo_close_path(cr);
}

// Fills and uses up the current path. The texture is rendered for the whole panel even when the
// path is small, so the shading function sees panel coordinates and needs no offset; the price is
// nine evaluations per picture pixel on each call.
void fillWithTexture(cairo_t* cr, const std::function<Color(double, double)>& texture) {
    Picture picture(kWidth * density(), kHeight * density());
    picture.fill(texture, 3);
    cairo_surface_t* surface = picture.toSurface();
    cairo_set_source_surface(cr, surface, 0, 0);
    // The texture has a pixel per picture pixel, not per panel pixel.
    cairo_matrix_t toTexture;
    // A pattern matrix maps user space to the pattern, not the other way round: at density 2,
    // panel x = 100 reads texture column 200. Together with the context's own scale that puts one
    // texture pixel on one picture pixel.
    cairo_matrix_init_scale(&toTexture, density(), density());
    cairo_pattern_set_matrix(cairo_get_source(cr), &toTexture);
    cairo_fill(cr);
    cairo_surface_destroy(surface);
}

// A soft shadow: the current path filled many times with small offsets.
void softShadow(cairo_t* cr, const std::function<void()>& path, double dx, double dy, double blur, double opacity) {
    const int steps = 4;
    // With opacity 0.8 each of the 81 copies gets 0.0217, and where all overlap they build up to 1
    // - (1 - 0.0217)^81, about 0.83. Without the factor 2.2 it would be 0.55.
    const double share = opacity / ((2 * steps + 1) * (2 * steps + 1)) * 2.2;
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            cairo_save(cr);
            cairo_translate(cr, dx + blur * i / steps, dy + blur * j / steps);
            // The path is built anew under each translation, since cairo_fill clears it.
            path();
            cairo_set_source_rgba(cr, 0, 0, 0, share);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void drawCabinet(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fillWithTexture(cr, tolexTexture);
    // The cabinet's edge catches the light at the top and left.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(sheen, 0.3, 1, 1, 1, 0.0);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

void drawGrille(cairo_t* cr) {
    const auto outline = [cr] { roundedRect(cr, kGrilleLeft, kGrilleTop, kGrilleRight, kGrilleBottom, 7); };
    outline();
    fillWithTexture(cr, grilleTexture);

    // Light falls from the top left, and the cloth sits behind the cabinet's edge.
    cairo_save(cr);
    // Clips only ever shrink, so this one lives between save and restore; otherwise it would cut
    // everything drawn later down to the grille.
    outline();
    cairo_clip(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(kGrilleLeft, kGrilleTop, kGrilleRight, kGrilleBottom);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1, 0.95, 0.85, 0.10);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 0, 0, 0, 0.30);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    // Centred on the grille. Nothing darkens within 60 pixels; a corner is 341 away and gets (341
    // - 60) / 320 * 0.45, about 0.40.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(352, 74, 60, 352, 74, 380);
    cairo_pattern_add_color_stop_rgba(vignette, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(vignette, 1.0, 0, 0, 0, 0.45);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    for (int band = 0; band < 6; ++band) {
        // Right and bottom stay 3 pixels outside the clip, so only the top and left sides show.
        // There two strokes overlap in each of the first three pixels, giving 1 - 0.84^2 = 0.29
        // darkness, and one covers the fourth.
        roundedRect(cr, kGrilleLeft + band - 2, kGrilleTop + band - 2, kGrilleRight + 3, kGrilleBottom + 3, 7);
        cairo_set_line_width(cr, 2.0);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Cream piping: a round cord, dark underside, bright crest toward the light.
    const std::array<std::array<double, 5>, 3> cord = {{
        {3.2, 0.0, 0.0, 0.35, 0.55},
        {2.2, -0.3, -0.3, 0.80, 1.0},
        {0.9, -0.6, -0.6, 0.98, 0.9},
    }};
    // Wide to narrow, each stroke lying on the last and shifted further up and left. The second
    // spans -1.4 to 0.8 across the line, leaving 0.8 of the dark 3.2 stroke at the lower right but
    // 0.2 at the upper left. The clip has to be gone by now, as the cord straddles the edge.
    for (const auto& [width, dx, dy, level, alpha] : cord) {
        roundedRect(cr, kGrilleLeft + dx, kGrilleTop + dy, kGrilleRight + dx, kGrilleBottom + dy, 7);
        cairo_set_line_width(cr, width);
        cairo_set_source_rgba(cr, level, level * 0.93, level * 0.78, alpha);
        cairo_stroke(cr);
    }
}

// The caller selects font, size and colour first. Text is taken byte by byte, so it must be ASCII.
void showSpacedText(cairo_t* cr, const char* text, double centreX, double baseline, double spacing) {
    double total = 0;
    cairo_text_extents_t extents;
    for (const char* c = text; *c; ++c) {
        const char glyph[2] = {*c, 0};
        cairo_text_extents(cr, glyph, &extents);
        // No spacing after the last glyph, or the text would sit left of centre: three glyphs of
        // 10 with spacing 2 total 34 and start at centreX - 17.
        total += extents.x_advance + (c[1] ? spacing : 0);
    }
    double x = centreX - total / 2;
    for (const char* c = text; *c; ++c) {
        const char glyph[2] = {*c, 0};
        cairo_text_extents(cr, glyph, &extents);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, glyph);
        x += extents.x_advance + spacing;
    }
}

void drawLogo(cairo_t* cr) {
    const char* name = "GROMBLER";
    cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 50);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name, &extents);
    // Centres the ink rather than the advance: with the bearing taken off, the leftmost ink lands
    // at 352 - width / 2.
    const double x = 352 - extents.width / 2 - extents.x_bearing;
    const double baseline = 86;
    const auto letters = [&] {
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, name);
    };
    softShadow(cr, letters, 2.5, 3.5, 2.5, 0.75);

    letters();
    // y_bearing is negative for ink above the baseline, so top is the upper ink edge and the
    // gradient spans the letters' height exactly.
    const double top = baseline + extents.y_bearing;
    const double bottom = top + extents.height;
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(metal, 0.00, 0.98, 0.98, 0.96);
    cairo_pattern_add_color_stop_rgb(metal, 0.40, 0.78, 0.79, 0.80);
    cairo_pattern_add_color_stop_rgb(metal, 0.52, 0.30, 0.30, 0.32);
    cairo_pattern_add_color_stop_rgb(metal, 0.62, 0.58, 0.58, 0.60);
    cairo_pattern_add_color_stop_rgb(metal, 1.00, 0.92, 0.92, 0.90);
    cairo_set_source(cr, metal);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.13, 0.9);
    cairo_stroke(cr);
    // A bright edge on the upper left of every letter.
    cairo_save(cr);
    cairo_translate(cr, -0.6, -0.6);
    // Cairo stores path points already transformed, so the shift stays with the letters after the
    // restore.
    letters();
    cairo_restore(cr);
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);

    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 9);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    showSpacedText(cr, "GUITAR  PREAMP", 353, 109, 3.2);
    cairo_set_source_rgb(cr, 0.86, 0.76, 0.52);
    showSpacedText(cr, "GUITAR  PREAMP", 352, 108, 3.2);
}

void drawStrip(cairo_t* cr) {
    const auto outline = [cr] { roundedRect(cr, kStripLeft, kStripTop, kStripRight, kStripBottom, 5); };
    softShadow(cr, outline, 2.0, 3.0, 2.5, 0.8);
    outline();
    fillWithTexture(cr, brushedMetalTexture);

    cairo_save(cr);
    outline();
    cairo_clip(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, kStripTop, 0, kStripBottom);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 0, 0, 0, 0.18);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_restore(cr);

    // Bevel: lit top and left edges, shaded bottom and right ones.
    cairo_set_line_width(cr, 1.0);
    // Inset by half the line width, so the stroke stays wholly inside the strip; the corner radius
    // shrinks by the same half.
    roundedRect(cr, kStripLeft + 0.5, kStripTop + 0.5, kStripRight - 0.5, kStripBottom - 0.5, 4.5);
    // The gradient reaches its dark end about 247 pixels along the top edge, where 60 * 247 equals
    // 60^2 + 106^2, and stays dark from there. The two straight lines below therefore redraw the
    // bottom dark and the top bright along their length, stopping 4 pixels short at each end to
    // miss the rounded corners.
    cairo_pattern_t* bevel = cairo_pattern_create_linear(kStripLeft, kStripTop, kStripLeft + 60, kStripBottom);
    cairo_pattern_add_color_stop_rgba(bevel, 0.0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(bevel, 1.0, 0, 0, 0, 0.45);
    cairo_set_source(cr, bevel);
    cairo_stroke(cr);
    cairo_pattern_destroy(bevel);
    cairo_move_to(cr, kStripLeft + 4, kStripBottom - 0.5);
    cairo_line_to(cr, kStripRight - 4, kStripBottom - 0.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, kStripLeft + 4, kStripTop + 0.5);
    cairo_line_to(cr, kStripRight - 4, kStripTop + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
}

void drawRecess(cairo_t* cr, double cx) {
    // Scale marks at both ends of the travel and at its middle; a denser scale
    // would run into the neighbouring knob's.
    for (int step = 0; step <= 2; ++step) {
        const double angle = (-135.0 + step * 135.0) * std::numbers::pi / 180.0;
        const double radius = step == 1 ? 1.2 : 1.5;
        // Sine for x and minus cosine for y put angle 0 straight up and turn clockwise. At -135
        // degrees the mark lies 24 left of and 24 below the centre; radius 34 is 5 pixels outside
        // the recess.
        cairo_arc(cr, cx + 34 * std::sin(angle), kKnobY - 34 * std::cos(angle), radius, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.09, 0.9);
        cairo_fill(cr);
    }

    cairo_arc(cr, cx, kKnobY, kRecessRadius, 0, 2 * std::numbers::pi);
    cairo_pattern_t* floor = cairo_pattern_create_radial(cx + 3, kKnobY + 4, 4, cx, kKnobY, kRecessRadius);
    cairo_pattern_add_color_stop_rgb(floor, 0.0, 0.13, 0.13, 0.14);
    cairo_pattern_add_color_stop_rgb(floor, 0.85, 0.07, 0.07, 0.08);
    cairo_pattern_add_color_stop_rgb(floor, 1.0, 0.03, 0.03, 0.03);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);

    // The recess wall: in shadow toward the light, lit on the far side.
    cairo_set_line_width(cr, 1.6);
    // A 1.6 stroke at radius 28.2 covers 27.4 to 29, exactly the inner border of the floor. On the
    // diagonal that circle is 19.9 from the centre in x and y, so the 20-pixel gradient spans it
    // end to end.
    cairo_arc(cr, cx, kKnobY, kRecessRadius - 0.8, 0, 2 * std::numbers::pi);
    cairo_pattern_t* wall = cairo_pattern_create_linear(cx - 20, kKnobY - 20, cx + 20, kKnobY + 20);
    cairo_pattern_add_color_stop_rgba(wall, 0.0, 0, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(wall, 0.6, 0.3, 0.3, 0.3, 0.3);
    cairo_pattern_add_color_stop_rgba(wall, 1.0, 0.85, 0.85, 0.85, 0.8);
    cairo_set_source(cr, wall);
    cairo_stroke(cr);
    cairo_pattern_destroy(wall);
    // The rim of the hole in the metal.
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx, kKnobY, kRecessRadius + 0.5, 0, 2 * std::numbers::pi);
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - 20, kKnobY - 20, cx + 20, kKnobY + 20);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 0.2, 0.2, 0.2, 0.7);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 1, 1, 1, 0.8);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

void drawCaption(cairo_t* cr, const char* text, double cx, double baseline) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 9.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    // The pale copy goes first and lower, so only its lower fringe shows past the dark text, like
    // a lit engraved edge.
    showSpacedText(cr, text, cx, baseline + 0.7, 0.8);
    cairo_set_source_rgb(cr, 0.09, 0.09, 0.10);
    showSpacedText(cr, text, cx, baseline, 0.8);
}

void drawScrew(cairo_t* cr, double cx, double cy, double slotAngle) {
    const double radius = 4.6;
    const auto head = [&] { cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi); };
    softShadow(cr, head, 0.8, 1.2, 0.8, 0.6);
    head();
    cairo_pattern_t* dome = cairo_pattern_create_radial(cx - 1.6, cy - 1.8, 0.3, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(dome, 0.45, 0.70, 0.70, 0.72);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, 0.32, 0.32, 0.34);
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    // Cross recess: a dark groove with a lit lower edge.
    for (int arm = 0; arm < 2; ++arm) {
        const double angle = slotAngle + arm * std::numbers::pi / 2;
        // The arms stop 1.2 short of the rim to leave room for the round caps, which add 0.65: 3.4
        // + 0.65 stays below 4.6.
        const double ex = std::cos(angle) * (radius - 1.2);
        const double ey = std::sin(angle) * (radius - 1.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, cx - ex + 0.4, cy - ey + 0.4);
        cairo_line_to(cr, cx + ex + 0.4, cy + ey + 0.4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - ex, cy - ey);
        cairo_line_to(cr, cx + ex, cy + ey);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
        cairo_stroke(cr);
    }
    // Back to cairo's default, since the cap would otherwise carry over to later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void hexagon(cairo_t* cr, double cx, double cy, double circumradius) {
    for (int corner = 0; corner < 6; ++corner) {
        const double angle = corner * std::numbers::pi / 3;
        // With an empty path the first line_to acts as a move_to, so no stray line leads in.
        cairo_line_to(cr, cx + circumradius * std::cos(angle), cy + circumradius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void drawJack(cairo_t* cr) {
    const double cy = kKnobY;
    const auto nutPath = [&] { hexagon(cr, kJackX, cy, 13); };
    softShadow(cr, nutPath, 1.5, 2.2, 1.5, 0.6);
    nutPath();
    cairo_pattern_t* nut = cairo_pattern_create_linear(kJackX - 12, cy - 12, kJackX + 12, cy + 12);
    cairo_pattern_add_color_stop_rgb(nut, 0.0, 0.92, 0.92, 0.93);
    cairo_pattern_add_color_stop_rgb(nut, 0.5, 0.60, 0.60, 0.62);
    cairo_pattern_add_color_stop_rgb(nut, 1.0, 0.35, 0.35, 0.37);
    cairo_set_source(cr, nut);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(nut);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.15, 0.15, 0.16, 0.8);
    cairo_stroke(cr);
    // The flat top of the nut, then the threaded sleeve and the socket.
    cairo_arc(cr, kJackX, cy, 10, 0, 2 * std::numbers::pi);
    cairo_pattern_t* face = cairo_pattern_create_linear(kJackX - 8, cy - 8, kJackX + 8, cy + 8);
    cairo_pattern_add_color_stop_rgb(face, 0.0, 0.80, 0.80, 0.82);
    cairo_pattern_add_color_stop_rgb(face, 1.0, 0.52, 0.52, 0.54);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    for (int ring = 0; ring < 3; ++ring) {
        cairo_arc(cr, kJackX, cy, 7.6 - ring * 0.9, 0, 2 * std::numbers::pi);
        cairo_set_line_width(cr, 0.6);
        cairo_set_source_rgba(cr, ring % 2 ? 1.0 : 0.1, ring % 2 ? 1.0 : 0.1, ring % 2 ? 1.0 : 0.1, 0.5);
        cairo_stroke(cr);
    }
    cairo_arc(cr, kJackX, cy, 5.0, 0, 2 * std::numbers::pi);
    cairo_pattern_t* hole = cairo_pattern_create_radial(kJackX + 1, cy + 1.5, 0.5, kJackX, cy, 5.0);
    cairo_pattern_add_color_stop_rgb(hole, 0.0, 0.10, 0.10, 0.11);
    cairo_pattern_add_color_stop_rgb(hole, 0.7, 0.02, 0.02, 0.02);
    cairo_pattern_add_color_stop_rgb(hole, 1.0, 0.25, 0.25, 0.26);
    cairo_set_source(cr, hole);
    cairo_fill(cr);
    cairo_pattern_destroy(hole);
}

void drawBrand(cairo_t* cr) {
    cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "vornak", &extents);
    // Right-aligned: the text's advance ends 2 pixels inside the strip's right edge. Baseline 266
    // is on the cabinet, between the strip's end at 252 and the panel's at 272.
    const double x = kStripRight - 2 - extents.x_advance;
    cairo_move_to(cr, x, 266);
    cairo_set_source_rgb(cr, 0.72, 0.64, 0.45);
    cairo_show_text(cr, "vornak");
}

}  // namespace

cairo_surface_t* drawSkin() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth * density(), kHeight * density());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, density(), density());
    drawCabinet(cr);
    drawGrille(cr);
    drawLogo(cr);
    drawStrip(cr);
    for (std::size_t knob = 0; knob < kKnobX.size(); ++knob) {
        drawRecess(cr, kKnobX[knob]);
        drawCaption(cr, kCaptions[knob], kKnobX[knob], kCaptionBaseline);
    }
    drawCaption(cr, "INPUT", kJackX, kCaptionBaseline);
    drawCaption(cr, "STANDBY", kSwitchX, kCaptionBaseline);
    drawCaption(cr, "ON", kSwitchX, 234);
    const std::array<std::array<double, 3>, 4> screws = {{
        {kStripLeft + 9, kStripTop + 9, 0.3},
        {kStripRight - 9, kStripTop + 9, 1.1},
        {kStripLeft + 9, kStripBottom - 9, 0.7},
        {kStripRight - 9, kStripBottom - 9, 0.1},
    }};
    for (const auto& [x, y, angle] : screws) drawScrew(cr, x, y, angle);
    drawJack(cr);
    drawBrand(cr);
    // The surface has its own reference and outlives the context; the caller must destroy it.
    cairo_destroy(cr);
    return surface;
}

}  // namespace artwork
