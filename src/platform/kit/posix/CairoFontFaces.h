// SPDX-License-Identifier: GPL-3.0-or-later
// Font families resolved through fontconfig (so "Arial" finds its metric
// twin Liberation Sans), kept for the life of the process: matching is slow
// and the editor asks for the same few families on every paint.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// The cairo face for a family and kit style bits; borrowed, never null.
cairo_font_face_t* CairoFontFace(const std::string& family, std::int32_t style);
// The family name fontconfig picks for a requested family.
std::string MatchedFontFamily(const std::string& family, std::int32_t style);
