// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the effect the way the audio bridge does: one block section per
// call, then each frame through the sample slots, single precision at the
// edges, under flush-to-zero and denormals-are-zero.
#pragma once

#include <vector>

#include "effect/TTavrinEffect.h"
#include "reference/FlushDenormalsScope.h"
#include "reference/PreampReference.h"

class EffectHarness {
public:
    // Opened and switched on; with no host adapter the rate is then set here.
    explicit EffectHarness(double rate = 44100) {
        effect.DoReset();
        effect.DoInit();
        effect.sampleRate = rate;
        effect.DoSlider();
    }

    // The slider numbers the effect reads, in the reference's terms.
    void Apply(const preamp_reference::Controls& controls) {
        effect.SliderValues[1] = controls.cutoff;
        effect.SliderValues[2] = controls.resonance;
        effect.SliderValues[3] = controls.gain;
        effect.SliderValues[4] = controls.stages;
        effect.SliderValues[5] = controls.standby;
        effect.SliderValues[11] = controls.bass;
        effect.SliderValues[13] = controls.middle;
        effect.SliderValues[15] = controls.treble;
        effect.SliderValues[16] = controls.output;
        effect.SliderValues[20] = controls.oversample;
        effect.DoSlider();
    }

    void Set(int slider, double value) {
        effect.SliderValues[slider] = value;
        effect.DoSlider();
    }

    std::vector<float> Process(const std::vector<float>& left) { return Process(left, left); }

    std::vector<float> Process(const std::vector<float>& left, const std::vector<float>& right) {
        preamp_reference::FlushDenormalsScope mode;
        std::vector<float> out(left.size());
        effect.DoBlock();
        for (size_t i = 0; i < left.size(); ++i) {
            effect.SampleSlots[0] = left[i];
            effect.SampleSlots[1] = right[i];
            effect.DoSample();
            out[i] = static_cast<float>(effect.SampleSlots[0]);
            rightOut_.push_back(static_cast<float>(effect.SampleSlots[1]));
        }
        return out;
    }

    // Everything the right output carried so far.
    const std::vector<float>& RightOutput() const { return rightOut_; }

    TTavrinEffect effect;

private:
    std::vector<float> rightOut_;
};

// The reference run over the same input: same mode, same narrowing.
inline std::vector<float> RenderReference(const preamp_reference::Design& design, preamp_reference::ChainState& state,
                                          const std::vector<float>& input) {
    preamp_reference::FlushDenormalsScope mode;
    std::vector<float> out(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = static_cast<float>(preamp_reference::ProcessFrame(design, state, input[i]));
    return out;
}
