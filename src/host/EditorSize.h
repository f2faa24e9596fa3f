// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's size as the drawing section may ask for it.
#pragma once

#include <cstdint>

class COrvel;

// The size the editor opens with. The glue cannot see the effect's panel
// layout; the plug-in entry, which joins the two, checks that they agree.
inline constexpr std::int32_t EditorWidth = 704;
inline constexpr std::int32_t EditorHeight = 272;

// The editor's width and height, whether or not it is open; false without an
// adapter or an editor.
bool EditorSize(COrvel* adapter, std::int32_t& width, std::int32_t& height);
