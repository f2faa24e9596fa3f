// SPDX-License-Identifier: GPL-3.0-or-later
// The preamp created in-process through the plug-in entry and driven through
// its record like any hosted instance, with access to what stands behind the
// record for the tests that need it: the adapter (its lock), the editor and
// the effect object.
#pragma once

#include "HostedInstance.h"
#include "editor/COrvelEditor.h"
#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "host/PluginEntry.h"

class HostedPreamp : public HostedInstance {
public:
    explicit HostedPreamp(vst2::HostCallback host = AnsweringHost) : HostedInstance(CreateEffectInstance, host) {}

    COrvel& adapter() const { return *static_cast<COrvel*>(static_cast<AudioEffect*>(record()->object)); }
    COrvelEditor& editor() const { return *dynamic_cast<COrvelEditor*>(adapter().getEditor()); }
    TTavrinEffect& effect() const { return static_cast<TTavrinEffect&>(*adapter().Runtime()); }
};
