// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the link to the host of this instance, whatever plug-in
// format it speaks.
#pragma once

#include "runtime/PanelHost.h"
#include "runtime/RuntimeHost.h"
#include "runtime/TavrinCanvas.h"
#include "runtime/TavrinMemory.h"

class CTavrinOrvel : public CTavrinMemory {
public:
    // Not owned; set by the format's glue once it exists: the audio side's
    // host, and the UI that shows the panel (null for an instance that only
    // processes).
    RuntimeHost* HostAdapter = nullptr;
    PanelHost* PanelAdapter = nullptr;

    // The panel's canvas; null without a UI or an editor.
    TavrinCanvas* Canvas() const { return PanelAdapter != nullptr ? PanelAdapter->Canvas() : nullptr; }

protected:
    CTavrinOrvel() = default;
    ~CTavrinOrvel() = default;
};
