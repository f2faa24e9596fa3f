// What the preamp declares: its identity and its ten sliders.
#include "effect/TTavrinEffect.h"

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

// Declaration order is the host's parameter order; the first number is the
// slider number the sections use.
void TTavrinEffect::DeclareSliders() {
    DeclareSlider(1, nullptr, 50, 0, 100, 0.00001, "", "Input HP Cutoff");
    DeclareSlider(2, nullptr, 0, -16, 16, 0.00001, "dB", "Input HP Resonance");
    DeclareSlider(3, nullptr, 1, 0.1, 1, 0.001, "", "Gain");
    DeclareSlider(4, nullptr, 9, 5, 10, 1, "", "Stages");
    DeclareSlider(5, nullptr, 1, 0, 1, 1, "", "Standby");
    AddSliderOption("Standby");
    AddSliderOption("ON");
    DeclareSlider(11, nullptr, 0.5, 0, 1, 0.01, "", "Bass");
    DeclareSlider(13, nullptr, 0.5, 0, 1, 0.01, "", "Midddle");
    DeclareSlider(15, nullptr, 0.5, 0, 1, 0.01, "", "Treble");
    DeclareSlider(16, nullptr, 0, -24, 24, 0.5, "dB", "Output");
    DeclareSlider(20, nullptr, 3, 0, 3, 1, "", "Oversample");
    AddSliderOption("Off");
    AddSliderOption("2x");
    AddSliderOption("4x");
    AddSliderOption("8x");
}
