// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/PluginEntry.h"

#include "editor/COrvelEditor.h"
#include "effect/PanelLayout.h"
#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "host/EditorSize.h"
#include "panel/CabinetLoader.h"
#include "panel/CabinetMenu.h"
#include "panel/PresetBar.h"
#include "panel/PresetMenu.h"
#include "panel/UserPresetMenu.h"

static_assert(EditorWidth == PanelWidth && EditorHeight == PanelHeight, "the VST 2.x editor is the panel's size");

namespace {

// The VST 2.x editor shows the processing effect itself: a user's response
// goes to it directly, at the rate the host set.
class EffectCabinetLoader final : public CabinetLoader {
public:
    EffectCabinetLoader(COrvel& adapter, TTavrinEffect& effect) : adapter(adapter), effect(effect) {}

    double SessionRate() override { return adapter.SampleRate(); }

    std::string UseUserCabinet(UserCabinet cabinet) override {
        std::string problem = UserCabinetProblem(cabinet);
        if (problem.empty()) effect.UseUserCabinet(std::make_shared<const UserCabinet>(std::move(cabinet)));
        return problem;
    }

    std::string UserCabinetName() override {
        const std::shared_ptr<const UserCabinet> user = effect.UserCabinetInUse();
        return user ? user->name : std::string();
    }

private:
    COrvel& adapter;
    TTavrinEffect& effect;
};

}  // namespace

vst2::AEffect* CreateEffectInstance(vst2::HostCallback audioMaster) {
    const EffectEntries entries = MakeEffectEntries();
    auto* effect = new TTavrinEffect();
    const auto sliderCount = static_cast<std::int32_t>(effect->SliderInfos.size());
    // A refused instance takes the effect object with it.
    COrvel* adapter = CreateAdapter(effect, entries, audioMaster, 1, sliderCount);
    if (auto* editor = adapter != nullptr ? dynamic_cast<COrvelEditor*>(adapter->getEditor()) : nullptr) {
        const auto choice = std::make_shared<PresetChoice>();
        // Goes with the editor's window, whose menu and bar ask it.
        auto loader = std::make_shared<EffectCabinetLoader>(*adapter, *effect);
        const CabinetLoaderSource source = [loader] { return loader.get(); };
        AddFactoryPresetMenu(editor->getWindow(), *adapter, *effect, choice);
        AddCabinetMenu(editor->getWindow(), *adapter, *effect, source);
        AddUserPresetMenu(editor->getWindow(), *adapter, *effect, choice);
        AddPresetBar(editor->getWindow(), *adapter, *effect, choice, source);
    }
    return adapter != nullptr ? adapter->getAeffect() : nullptr;
}
