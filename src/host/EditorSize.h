// The editor's size as the drawing section may ask for it.
#pragma once

#include <cstdint>

class COrvel;

// The editor's width and height, whether or not it is open; false without an
// adapter or an editor.
bool EditorSize(COrvel* adapter, std::int32_t& width, std::int32_t& height);
