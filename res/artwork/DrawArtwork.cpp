// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the panel pictures skin1.png, knob2.png and switch.png, and each of
// them at twice and three times the density for enlarged panels
// (skin1@2x.png, skin1@3x.png, ...).
//
// The PNGs are committed; the build only embeds them and never runs this
// program. To regenerate them after changing the drawing code:
//   cmake --build <build dir> --target grombler_artwork
//   <build dir>/res/grombler_artwork <source dir>/res [preview.png]
// The optional second argument also writes the skin with knob and switch
// frames placed as the panel draws them. Needs cairo, libpng and the
// Liberation fonts (fonts-liberation2).
#include "Artwork.h"
#include "Raster.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

void drawAndWrite(cairo_surface_t* (*draw)(), const std::string& path) {
    cairo_surface_t* picture = draw();
    artwork::writePng(picture, path);
    cairo_surface_destroy(picture);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [PREVIEW_PNG]\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    try {
        for (int density = 2; density <= 3; ++density) {
            artwork::setDensity(density);
            const std::string suffix = "@" + std::to_string(density) + "x.png";
            drawAndWrite(artwork::drawSkin, directory + "/skin1" + suffix);
            drawAndWrite(artwork::drawKnobs, directory + "/knob2" + suffix);
            drawAndWrite(artwork::drawSwitch, directory + "/switch" + suffix);
        }
        artwork::setDensity(1);
        cairo_surface_t* skin = artwork::drawSkin();
        cairo_surface_t* knobs = artwork::drawKnobs();
        cairo_surface_t* toggle = artwork::drawSwitch();
        artwork::writePng(skin, directory + "/skin1.png");
        artwork::writePng(knobs, directory + "/knob2.png");
        artwork::writePng(toggle, directory + "/switch.png");
        if (argc == 3) {
            cairo_surface_t* preview = artwork::composePreview(skin, knobs, toggle);
            artwork::writePng(preview, argv[2]);
            cairo_surface_destroy(preview);
        }
        cairo_surface_destroy(toggle);
        cairo_surface_destroy(knobs);
        cairo_surface_destroy(skin);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
