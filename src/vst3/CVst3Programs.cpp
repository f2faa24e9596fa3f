// SPDX-License-Identifier: GPL-3.0-or-later
// The program list as the host reads it (one root unit with one list), the
// Program parameter's selection on the controller's side, and the list
// following the user's presets folder.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "effect/HostParameters.h"
#include "runtime/DebugLog.h"
#include "vst3/CVst3Plugin.h"
#include "vst3/Vst3Text.h"

namespace vst3glue {

using namespace vst3;

namespace {

// How often the UI thread looks at the user's presets folder.
constexpr auto PresetFolderLookInterval = std::chrono::milliseconds(250);

}  // namespace

const ProgramList& CVst3Plugin::Programs() const {
    static const ProgramList none;
    return programs != nullptr ? *programs : none;
}

tresult VST3_CALL CVst3Plugin::getUnitInfo(int32 unitIndex, UnitInfo* info) {
    if (info == nullptr || unitIndex != 0) return kInvalidArgument;
    *info = UnitInfo{};
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    CopyText(info->name, "Root");
    info->programListId = ProgramListId;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getProgramListInfo(int32 listIndex, ProgramListInfo* info) {
    if (info == nullptr || listIndex != 0) return kInvalidArgument;
    *info = ProgramListInfo{};
    info->id = ProgramListId;
    CopyText(info->name, "Presets");
    info->programCount = Programs().Count();
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getProgramName(int32 listId, int32 programIndex, char16* name) {
    const Program* program = listId == ProgramListId ? Programs().At(programIndex) : nullptr;
    if (program == nullptr || name == nullptr) return kInvalidArgument;
    CopyUtf8Text(name, 128, program->name);
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getProgramInfo(int32 listId, int32 programIndex, const char8* attributeId,
                                              char16* value) {
    if (listId != ProgramListId || Programs().At(programIndex) == nullptr || attributeId == nullptr || value == nullptr)
        return kInvalidArgument;
    // The programs carry no attributes beyond their names.
    return kResultFalse;
}

tresult VST3_CALL CVst3Plugin::hasProgramPitchNames(int32 /*listId*/, int32 /*programIndex*/) { return kResultFalse; }

tresult VST3_CALL CVst3Plugin::getProgramPitchName(int32 /*listId*/, int32 /*programIndex*/, int16 /*midiPitch*/,
                                                   char16* /*name*/) {
    return kResultFalse;
}

tresult VST3_CALL CVst3Plugin::selectUnit(int32 unitId) { return unitId == kRootUnitId ? kResultOk : kInvalidArgument; }

tresult VST3_CALL CVst3Plugin::getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, int32* unitId) {
    // Both audio buses and all their channels belong to the root unit.
    if (unitId == nullptr || type != kAudio || (dir != kInput && dir != kOutput) || busIndex != 0 || channel < 0 ||
        channel >= static_cast<int32>(PreampInstance::AudioChannels))
        return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::setUnitProgramData(int32 /*listOrUnitId*/, int32 /*programIndex*/, IBStream* /*data*/) {
    // The programs are the presets on disk; a host cannot replace one.
    return kNotImplemented;
}

void CVst3Plugin::SelectProgram(ParamValue value) {
    const ProgramList& list = Programs();
    const int32 index = list.IndexOf(value);
    shownProgram.store(list.NormalisedOf(index));
    const Program* program = list.At(index);
    if (program == nullptr) return;
    if (program->damaged) {
        if (damagedProgramLogged != index) DebugLog("VST3 program not loaded: " + program->name);
        damagedProgramLogged = index;
        return;
    }
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) Show(PreampParameters[p], program->values[p]);
    if (loadedProgram.exchange(index) == index) {
        // The processor's queue brought this selection first and it took the
        // values: the host reads them again, told on the next tick rather
        // than from inside its own call (Ardour makes it holding a lock that
        // its restart handling waits for).
        programValuesShown.store(true, std::memory_order_release);
        return;
    }
    // The values go to the processor once, as edits the host sees and
    // forwards (its queue then brings this selection as taken already).
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) {
        const PreampParameter& parameter = PreampParameters[p];
        if (componentHandler == nullptr) {
            // No host to forward them: straight to the processor.
            if (instance != nullptr)
                instance->PostParameterChange(parameter.id, ParameterPlain(parameter, program->values[p]));
            continue;
        }
        componentHandler->beginEdit(parameter.id);
        componentHandler->performEdit(parameter.id, program->values[p]);
        componentHandler->endEdit(parameter.id);
    }
}

void CVst3Plugin::FollowPrograms() {
    if (!initialized) return;
    if (programValuesShown.exchange(false, std::memory_order_acq_rel) && componentHandler != nullptr)
        componentHandler->restartComponent(RestartFlag::kParamValuesChanged);
    const auto now = std::chrono::steady_clock::now();
    if (now - presetFolderSeen < PresetFolderLookInterval) return;
    presetFolderSeen = now;
    PresetFolderStamp stamp = StampOfUserPresets();
    if (stamp == presetFolderStamp) return;
    std::unique_ptr<const ProgramList> next;
    try {
        next = std::make_unique<const ProgramList>(ProgramList::Read());
    } catch (const std::bad_alloc&) {
        return;  // tried again at the next look
    }
    presetFolderStamp = std::move(stamp);
    const int32 before = Programs().Count();
    const int32 selected = Programs().IndexOf(shownProgram.load());
    programsGuard.Enter();
    programs.swap(next);
    programsGuard.Leave();
    next.reset();
    // The selection keeps its place where it still can.
    shownProgram.store(Programs().NormalisedOf(selected));
    loadedProgram.store(-1);
    damagedProgramLogged = -1;
    if (unitHandler != nullptr) unitHandler->notifyProgramListChange(ProgramListId, kAllProgramInvalid);
    // A new count is a new step count for the Program parameter.
    if (componentHandler != nullptr && Programs().Count() != before)
        componentHandler->restartComponent(RestartFlag::kParamValuesChanged | RestartFlag::kParamTitlesChanged);
}

}  // namespace vst3glue
