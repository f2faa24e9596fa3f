// SPDX-License-Identifier: GPL-3.0-or-later
// Data compiled into the plug-in library, looked up by integer id and density
// (pixels per panel pixel: 1, 2 or 3). On success *data and *size describe
// bytes that live as long as the library; false when there is no resource
// with that id at that density.
#pragma once

#include <cstddef>

bool LoadEmbeddedResource(int id, const void** data, std::size_t* size, int density = 1);

// The densities the library carries pictures at.
inline constexpr int kLargestEmbeddedDensity = 3;
