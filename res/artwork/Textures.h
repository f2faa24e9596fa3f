// SPDX-License-Identifier: GPL-3.0-or-later
// Surface textures of the amplifier front, each a whole-skin-sized picture
// used as a cairo source when a region of the front is filled.
#pragma once

#include "Raster.h"

namespace artwork {

Color tolexTexture(double x, double y);
Color grilleTexture(double x, double y);
Color brushedMetalTexture(double x, double y);

}  // namespace artwork
