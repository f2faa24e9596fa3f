#include "editor/PaintArguments.h"

#include "host/COrvel.h"

CDrawContext* ActiveDrawContext(COrvel* adapter) { return adapter ? adapter->DrawContext : nullptr; }
