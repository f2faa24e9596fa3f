// SPDX-License-Identifier: GPL-3.0-or-later
// What the preamp declares: its identity and its sliders.
#include "effect/TTavrinEffect.h"

#include <string>
#include <string_view>

namespace {

// Four characters, the first in the most significant byte.
constexpr std::int32_t FourCharacterId(char a, char b, char c, char d) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

}  // namespace

TTavrinEffect::TTavrinEffect() {
    Description = "Grombler (Guitar Preamp)";
    ProductName = "Grombler";
    ProgramName = "Grombler";
    VendorName = "vornak";
    VendorVersion = 1000;
    UniqueId = FourCharacterId('G', 'M', '1', '0');
    ChannelCount = 2;
    DeclareSliders();
}

// The table's order is the host's parameter order.
void TTavrinEffect::DeclareSliders() {
    for (const PreampParameter& parameter : PreampParameters) {
        DeclareSlider(parameter.slider, nullptr, parameter.defaultValue, parameter.min, parameter.max, parameter.step,
                      std::string(parameter.label), std::string(parameter.name));
        for (std::string_view option : parameter.options) AddSliderOption(std::string(option));
    }
}
