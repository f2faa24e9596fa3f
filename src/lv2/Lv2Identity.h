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
// parameter of the first release in parameter order, the latency output,
// then the control inputs of the parameters added since, in parameter order.
// A port keeps its index once released (hosts may store values by index), so
// new ports only ever come at the end.
enum Port : std::uint32_t {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kFirstControl = 4,
};
inline constexpr std::uint32_t kAudioChannels = 2;
inline constexpr auto kControlCount = static_cast<std::uint32_t>(PreampParameters.size());
// The parameters the first release had ports for: the amplifier's.
inline constexpr std::uint32_t kFirstReleaseControls = ParameterIndex("Oversample") + 1;
inline constexpr std::uint32_t kLatencyPort = kFirstControl + kFirstReleaseControls;
inline constexpr std::uint32_t kPortCount = kFirstControl + kControlCount + 1;

// The port of the parameter at `control` in the table.
inline constexpr std::uint32_t ControlPort(std::uint32_t control) {
    return control < kFirstReleaseControls ? kFirstControl + control
                                           : kLatencyPort + 1 + (control - kFirstReleaseControls);
}

inline constexpr bool IsControlPort(std::uint32_t port) {
    return port >= kFirstControl && port < kPortCount && port != kLatencyPort;
}

// The table position of a control port's parameter.
inline constexpr std::uint32_t ControlOfPort(std::uint32_t port) {
    return port < kLatencyPort ? port - kFirstControl : port - kLatencyPort - 1 + kFirstReleaseControls;
}

// The editor's fixed size in pixels.
inline constexpr int kUiWidth = PanelWidth;
inline constexpr int kUiHeight = PanelHeight;

}  // namespace lv2glue
