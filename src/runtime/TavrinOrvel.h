// Layer holding the link to the host of this instance, whatever plug-in
// format it speaks.
#pragma once

#include "runtime/RuntimeHost.h"
#include "runtime/TavrinCanvas.h"
#include "runtime/TavrinMemory.h"

class CTavrinOrvel : public CTavrinMemory {
public:
    // Not owned; set by the plug-in entry once the adapter exists.
    RuntimeHost* HostAdapter = nullptr;

    // The host's canvas; null without a host or an editor.
    TavrinCanvas* Canvas() const { return HostAdapter != nullptr ? HostAdapter->Canvas() : nullptr; }

protected:
    CTavrinOrvel() = default;
    ~CTavrinOrvel() = default;
};
