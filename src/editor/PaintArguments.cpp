// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PaintArguments.h"

#include "editor/PaintSurface.h"

// Read at each call, as the pointer changes with every pass.
CDrawContext* ActiveDrawContext(PaintSurface* surface) { return surface ? surface->DrawContext : nullptr; }
