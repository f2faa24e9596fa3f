// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/PluginEntry.h"

#include "editor/COrvelEditor.h"
#include "effect/PanelLayout.h"
#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "host/EditorSize.h"
#include "panel/CabinetMenu.h"
#include "panel/PresetBar.h"
#include "panel/PresetMenu.h"
#include "panel/UserPresetMenu.h"

// Builds one plug-in instance: effect object, entry table and adapter, then the preset and cabinet
// menus on the editor's window. It returns the adapter's effect record, or null if the adapter was
// refused.
static_assert(EditorWidth == PanelWidth && EditorHeight == PanelHeight, "the VST 2.x editor is the panel's size");

vst2::AEffect* CreateEffectInstance(vst2::HostCallback audioMaster) {
    const EffectEntries entries = MakeEffectEntries();
    auto* effect = new TTavrinEffect();
    // Counted before CreateAdapter, because a refusal destroys the effect.
    const auto sliderCount = static_cast<std::int32_t>(effect->SliderInfos.size());
    // A refused instance takes the effect object with it.
    COrvel* adapter = CreateAdapter(effect, entries, audioMaster, 1, sliderCount);
    if (auto* editor = adapter != nullptr ? dynamic_cast<COrvelEditor*>(adapter->getEditor()) : nullptr) {
        // Both preset menus and the preset bar receive this same object, so they work from one
        // choice; the cabinet menu does not need it.
        const auto choice = std::make_shared<PresetChoice>();
        AddFactoryPresetMenu(editor->getWindow(), *adapter, *effect, choice);
        AddCabinetMenu(editor->getWindow(), *adapter, *effect);
        AddUserPresetMenu(editor->getWindow(), *adapter, *effect, choice);
        AddPresetBar(editor->getWindow(), *adapter, *effect, choice);
    }
    return adapter != nullptr ? adapter->getAeffect() : nullptr;
}
