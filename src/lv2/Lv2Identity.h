// SPDX-License-Identifier: GPL-3.0-or-later
// What the LV2 bundle promises its hosts: the URIs of the plug-in, its UI,
// its saved state and its factory presets, and the order of its ports. The Turtle description, the
// DSP binary and the UI binary are all built from this one header, so they
// cannot name different ports or URIs.
#pragma once

#include <cstdint>
#include <string>

#include "effect/FactoryPresets.h"
#include "effect/PanelLayout.h"
#include "effect/PreampParameters.h"

namespace lv2glue {

inline constexpr const char* kPluginUri = "urn:vornak:grombler";
inline constexpr const char* kUiUri = "urn:vornak:grombler#ui";
// The state key under which the chunk of the VST 2.x build is saved.
inline constexpr const char* kChunkKeyUri = "urn:vornak:grombler#chunk";

// A factory preset's URI, which sessions that loaded it may keep: made from
// its name, so a preset keeps its URI as long as its name.
inline std::string PresetUri(const FactoryPreset& preset) {
    // Appended in place: GCC 12 warns falsely on a chain of string sums here.
    std::string uri = kPluginUri;
    uri.append("#preset-").append(FactoryPresetSlug(preset));
    return uri;
}

// Port indices: the two audio inputs (the left one is processed), the two
// audio outputs (both carry the result), one control input per host
// parameter in parameter order, then the latency output.
enum Port : std::uint32_t {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kFirstControl = 4,
};
inline constexpr std::uint32_t kAudioChannels = 2;
inline constexpr auto kControlCount = static_cast<std::uint32_t>(PreampParameters.size());
inline constexpr std::uint32_t kLatencyPort = kFirstControl + kControlCount;
inline constexpr std::uint32_t kPortCount = kLatencyPort + 1;

inline constexpr bool IsControlPort(std::uint32_t port) {
    return port >= kFirstControl && port < kFirstControl + kControlCount;
}

// The editor's fixed size in pixels.
inline constexpr int kUiWidth = PanelWidth;
inline constexpr int kUiHeight = PanelHeight;

}  // namespace lv2glue
