// Layer holding the link to the host adapter of this instance.
#pragma once

#include "runtime/TavrinMemory.h"

class COrvel;

class CTavrinOrvel : public CTavrinMemory
{
public:
    // Not owned; set by the plug-in entry once the adapter exists.
    COrvel* HostAdapter = nullptr;

protected:
    CTavrinOrvel() = default;
    ~CTavrinOrvel() = default;
};
