// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x build of the preamp, loaded and driven through its record as
// the reference the VST3 module must match: same values at the same frames,
// same blocks, same bits.
#pragma once

#include <memory>
#include <vector>

#include "HostedInstance.h"
#include "PluginLibrary.h"

class Vst2Reference {
public:
    Vst2Reference() : library(GROMBLER_VST2_LIBRARY), instance(library.entry("VSTPluginMain")) {}

    bool created() const { return instance.created(); }
    HostedInstance& effect() { return instance; }

    std::vector<unsigned char> chunk() {
        void* data = nullptr;
        const auto size = instance.dispatch(vst2::effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr) return {};
        const auto* bytes = static_cast<const unsigned char*>(data);
        return {bytes, bytes + size};
    }
    bool setChunk(std::vector<unsigned char> bytes) {
        return instance.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(bytes.size()), bytes.data()) != 0;
    }

private:
    PluginLibrary library;
    HostedInstance instance;
};
