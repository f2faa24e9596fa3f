#include "host/PluginEntry.h"

#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"

vst2::AEffect* CreateEffectInstance(vst2::HostCallback audioMaster) {
    const EffectEntries entries = MakeEffectEntries();
    auto* effect = new TTavrinEffect();
    const auto sliderCount = static_cast<std::int32_t>(effect->SliderInfos.size());
    // A refused instance takes the effect object with it.
    COrvel* adapter = CreateAdapter(effect, entries, audioMaster, 1, sliderCount);
    return adapter != nullptr ? adapter->getAeffect() : nullptr;
}
