// A slider value for the snapshot: "NUMBER=VALUE" by slider number (4=9) or
// "NAME=VALUE" by slider name in any case (Gain=0.8). VALUE is in the
// slider's own units, or one of its option texts (Standby=ON).
#pragma once

#include <string>

class TTavrinEffect;

struct SliderSetting {
    int slider;
    double value;
};

enum class SliderKey { Number, Name };

// Throws SnapshotError when the text names no declared slider or the value is
// not a number (or option) inside the slider's range.
SliderSetting ResolveSliderSetting(const TTavrinEffect& effect, const std::string& text, SliderKey key);
