/*
 * Lets the drawing primitives find the context the view has lent.
 */
#include "editor/PaintArguments.h"

#include "editor/PaintSurface.h"

CDrawContext* ActiveDrawContext(PaintSurface* surface) { return surface ? surface->DrawContext : nullptr; }
