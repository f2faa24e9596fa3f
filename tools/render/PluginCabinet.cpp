// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginCabinet.h"

#include "RenderError.h"
#include "effect/PresetChunk.h"
#include "effect/UserCabinetChunk.h"

// The id alone is not enough: the cabinet travels inside a state chunk, so the plug-in must
// support chunks too.
bool playsUserCabinets(const PluginInstance& plugin) {
    return plugin.uniqueId() == OurPresetIdentity().uniqueId && plugin.hasChunks();
}

void playUserCabinet(PluginInstance& plugin, const UserCabinet& cabinet) {
    // The new state is built from the current one, and both are exchanged at Program scope.
    const std::vector<std::uint8_t> state = plugin.chunk(PluginInstance::ChunkScope::Program);
    if (!plugin.setChunk(StatePlayingUserCabinet(state, cabinet), PluginInstance::ChunkScope::Program))
        throw RenderError("the plug-in does not take impulse response " + cabinet.name + " as its cabinet");
}
