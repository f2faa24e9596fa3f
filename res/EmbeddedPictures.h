// SPDX-License-Identifier: GPL-3.0-or-later
// The panel pictures as compiled into the library: PNG bytes indexed by
// resource id (0 skin, 1 knob filmstrip, 2 switch filmstrip), all of density
// 1 first, then all of density 2, then 3. The table is generated from the PNG
// files at build time.
#pragma once

#include <cstddef>

struct EmbeddedPicture {
    const unsigned char* bytes;
    std::size_t size;
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const std::size_t kEmbeddedPictureCount;  // of every density together
inline constexpr std::size_t kEmbeddedDensityCount = 3;
