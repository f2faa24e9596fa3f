// Editor services while the plug-in has no editor: nothing is created and
// there is never a view to repaint.
#include "host/HostServices.h"

bool HostCreateEditor(COrvel*, std::int32_t, std::int32_t) { return false; }

bool HostRepaintEditor(COrvel*) { return false; }
