// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a restored state: the instance takes them whole or refuses them
// with its state unchanged, then still saves a state and still makes finite
// sound.
#include "FuzzChecks.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HostedPlugin plugin;
    FuzzCheck(plugin.created(), "instance not created");
    plugin.start(44100.0f, 256);

    const auto savedState = [&plugin] {
        void* saved = nullptr;
        const vst2::IntPtr savedSize = plugin.dispatch(vst2::effGetChunk, 0, 0, &saved);
        FuzzCheck(savedSize == 260 && saved != nullptr, "the saved state is not 260 bytes");
        const auto* bytes = static_cast<const std::uint8_t*>(saved);
        return std::vector<std::uint8_t>(bytes, bytes + 260);
    };
    const std::vector<std::uint8_t> before = savedState();

    // A copy, so that the sanitizer sees every read past the host's bytes.
    std::vector<std::uint8_t> chunk(data, data + size);
    const vst2::IntPtr answer =
        plugin.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(size), chunk.empty() ? nullptr : chunk.data());
    FuzzCheck(answer == static_cast<vst2::IntPtr>(size) || answer == 0, "a chunk was neither taken nor refused");

    const std::vector<std::uint8_t> after = savedState();
    FuzzCheck(answer != 0 || after == before, "a refused chunk changed the state");

    CheckNoiseComesOutFinite(plugin, 256);
    return 0;
}
