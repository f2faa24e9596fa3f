// SPDX-License-Identifier: GPL-3.0-or-later
// The edit controller's side: the parameters as the host lists, shows and
// sets them, answered from the one parameter table, and the values it shows
// following the component state.
#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "effect/BypassState.h"
#include "effect/HostParameters.h"
#include "effect/StateChunk.h"
#include "vst3/CVst3Plugin.h"
#include "vst3/CVst3View.h"
#include "vst3/Vst3Stream.h"
#include "vst3/Vst3Text.h"

namespace vst3glue {

using namespace vst3;

namespace {

// Presents the preamp's parameter table to the host, plus two parameters behind it: bypass and the
// program selector. The normalised values the host sees sit in atomics, apart from the instance's
// own settings. Values from the host or from a component state go through Show, which also marks
// them for open views; ShowChangedParameters later drains those marks. Gestures on a panel travel
// the other way, through EditFromPanel to the host's component handler. Hosts deal in values from
// 0 to 1, views in plain units, so each crossing converts.
std::size_t IndexOf(const PreampParameter& parameter) {
    // The reference must point into the table itself; the address of a copy would give a
    // meaningless index.
    return static_cast<std::size_t>(&parameter - PreampParameters.data());
}

}  // namespace

namespace {

// Exactly 0.5 counts as on; NaN fails the comparison and counts as off.
bool IsOn(ParamValue normalised) { return normalised >= 0.5; }

}  // namespace

tresult CVst3Plugin::SetControllerState(IBStream* state) {
    const auto bytes = ReadToEnd(state, StateLimit);
    if (!bytes) return kInvalidArgument;
    // A host with nothing saved for the controller hands over an empty state.
    if (bytes->empty()) return kResultOk;
    // The controller's own state: the bypass switch, which the component
    // state (the chunk every format shares) does not hold.
    const std::optional<bool> bypassed = BypassInState(*bytes);
    // Bytes that hold no readable switch leave both the shown value and the instance as they were.
    if (!bypassed) return kResultFalse;
    const bool on = *bypassed;
    shownBypass.store(on ? 1.0 : 0.0);
    // Without an instance, before initialize or after terminate, only the shown value changes.
    if (instance != nullptr) instance->PostBypass(on);
    return kResultOk;
}

tresult CVst3Plugin::GetControllerState(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    return WriteWhole(state, BypassStateBytes(IsOn(shownBypass.load()))) ? kResultOk : kResultFalse;
}

// Updates only what the controller shows; the settings themselves are loaded by SetComponentState.
// The chunk passes the same check as there before the first value is stored, so a refused one
// changes nothing.
tresult VST3_CALL CVst3Plugin::setComponentState(IBStream* state) {
    const auto chunk = ReadToEnd(state, StateLimit);
    if (!chunk) return kInvalidArgument;
    if (!PreampInstance::StateProblem(chunk->data(), chunk->size()).empty()) return kResultFalse;
    SetShownValuesFromChunk(*chunk);
    // No program counts as loaded any more, since the values now come from the state.
    loadedProgram.store(-1);
    return kResultOk;
}

// A parameter whose slider the chunk does not hold keeps the value it showed before.
void CVst3Plugin::SetShownValuesFromChunk(const std::vector<unsigned char>& chunk) {
    for (const PreampParameter& parameter : PreampParameters)
        if (const auto value = SliderInChunk(chunk, parameter.slider))
            Show(parameter, ParameterNormalised(parameter, *value));
}

void CVst3Plugin::Show(const PreampParameter& parameter, double normalised) {
    // Open views take it up on their next tick: some hosts set values from
    // their audio thread, which must not wait for a panel's drawing.
    shown[IndexOf(parameter)].store(normalised);
    // The bit is set after the value is stored, with release order, so whoever takes the bit with
    // acquire also sees the value. The parameter at index 2 sets bit value 4; the 32-bit mask has
    // room for indices 0 to 31.
    shownChanged.fetch_or(1u << IndexOf(parameter), std::memory_order_release);
}

void CVst3Plugin::ShowChangedParameters() {
    // Reading and clearing in one step loses no change: one arriving after the exchange sets its
    // bit again for the next call. Several changes to one parameter between calls are shown once,
    // with the latest value.
    std::uint32_t mask = shownChanged.exchange(0, std::memory_order_acquire);
    // A mask of binary 101 shows index 0, skips 1, shows 2 and then ends, as no bits remain.
    for (std::size_t index = 0; mask != 0; ++index, mask >>= 1) {
        if ((mask & 1u) == 0) continue;
        const PreampParameter& parameter = PreampParameters[index];
        for (CVst3View* view : views) view->ShowParameter(parameter.id, ParameterPlain(parameter, shown[index].load()));
    }
}

// The list holds plain pointers and owns nothing: a view must be taken out by ViewClosed before it
// is destroyed, or the next ShowChangedParameters would call into freed memory.
void CVst3Plugin::ViewOpened(CVst3View& view) { views.push_back(&view); }

void CVst3Plugin::ViewClosed(CVst3View& view) { std::erase(views, &view); }

// Leaves the marks in shownChanged alone, so a change still pending is simply shown again on the
// next tick.
void CVst3Plugin::ShowAllParameters(CVst3View& view) {
    for (const PreampParameter& parameter : PreampParameters)
        view.ShowParameter(parameter.id, ParameterPlain(parameter, shown[IndexOf(parameter)].load()));
}

void CVst3Plugin::EditFromPanel(PanelEditStep step, std::uint32_t id, double value) {
    const PreampParameter* parameter = ParameterWithId(id);
    // With no handler the whole gesture is dropped, the shown value included.
    if (parameter == nullptr || componentHandler == nullptr) return;
    switch (step) {
    case PanelEditStep::Begin:
        componentHandler->beginEdit(id);
        return;
    case PanelEditStep::Perform: {
        const double normalised = std::clamp(ParameterNormalised(*parameter, value), 0.0, 1.0);
        // Stored before performEdit, so a host that reads the parameter back during that call gets
        // the new value. Going past Show sets no mark, so this store alone sends nothing back to
        // the views.
        shown[IndexOf(*parameter)].store(normalised);
        loadedProgram.store(-1);
        componentHandler->performEdit(id, normalised);
        return;
    }
    case PanelEditStep::End:
        componentHandler->endEdit(id);
        return;
    }
}

// The table's parameters, the bypass button, the program selector.
int32 VST3_CALL CVst3Plugin::getParameterCount() { return static_cast<int32>(PreampParameters.size()) + 2; }

tresult VST3_CALL CVst3Plugin::getParameterInfo(int32 paramIndex, ParameterInfo* info) {
    if (info == nullptr || paramIndex < 0 || paramIndex >= getParameterCount()) return kInvalidArgument;
    *info = ParameterInfo{};
    // With N parameters in the table, indices 0 to N-1 are the table's, N is bypass and N+1 is the
    // program selector.
    if (static_cast<std::size_t>(paramIndex) == PreampParameters.size() + 1) {
        // The host's preset list as a parameter: one step per program.
        info->id = ProgramId;
        CopyText(info->title, "Program");
        CopyText(info->shortTitle, "Program");
        // A step count is one less than the number of values: 5 programs make 4 steps. An empty
        // list gives 0 instead of -1.
        info->stepCount = std::max(Programs().Count() - 1, 0);
        info->unitId = kRootUnitId;
        info->flags = ParameterFlag::kIsProgramChange | ParameterFlag::kIsList;
        return kResultOk;
    }
    if (static_cast<std::size_t>(paramIndex) == PreampParameters.size()) {
        // The host's bypass button: a toggle, off by default.
        info->id = BypassId;
        CopyText(info->title, "Bypass");
        CopyText(info->shortTitle, "Bypass");
        info->stepCount = 1;
        info->flags = ParameterFlag::kCanAutomate | ParameterFlag::kIsBypass;
        return kResultOk;
    }
    const PreampParameter& parameter = PreampParameters[static_cast<std::size_t>(paramIndex)];
    info->id = parameter.id;
    CopyText(info->title, parameter.name);
    CopyText(info->shortTitle, parameter.name);
    CopyText(info->units, parameter.label);
    info->stepCount = ParameterStepCount(parameter);
    info->defaultNormalizedValue = ParameterNormalised(parameter, parameter.defaultValue);
    info->unitId = 0;
    info->flags = ParameterFlag::kCanAutomate | (ParameterIsList(parameter) ? ParameterFlag::kIsList : 0);
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) {
    if (id == ProgramId) {
        const Program* program = Programs().At(Programs().IndexOf(valueNormalized));
        if (program == nullptr || string == nullptr || !std::isfinite(valueNormalized)) return kInvalidArgument;
        // VST3 hands over a String128 here, a buffer of 128 UTF-16 units, hence the limit in these
        // text calls.
        CopyUtf8Text(string, 128, program->name);
        return kResultOk;
    }
    const PreampParameter* parameter = ParameterWithId(id);
    // Past this check a null parameter can only mean bypass, which the next branch relies on.
    if ((parameter == nullptr && id != BypassId) || string == nullptr || !std::isfinite(valueNormalized))
        return kInvalidArgument;
    if (parameter == nullptr) {
        CopyText(string, 128, IsOn(valueNormalized) ? "On" : "Off");
        return kResultOk;
    }
    const double plain = ParameterPlain(*parameter, std::clamp(valueNormalized, 0.0, 1.0));
    CopyText(string, 128, ParameterValueText(*parameter, plain));
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getParamValueByString(ParamID id, char16* string, ParamValue* valueNormalized) {
    if (id == ProgramId) {
        if (string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
        const std::u16string text = HostText(string, 128);
        // Where two programs show the same name, the first in the list wins.
        for (int32 index = 0; index < Programs().Count(); ++index) {
            // As the host was shown it: a long name cut to its buffer.
            char16 shownName[128];
            CopyUtf8Text(shownName, 128, Programs().At(index)->name);
            if (HostText(shownName, 128) != text) continue;
            *valueNormalized = Programs().NormalisedOf(index);
            return kResultOk;
        }
        return kResultFalse;
    }
    const PreampParameter* parameter = ParameterWithId(id);
    if ((parameter == nullptr && id != BypassId) || string == nullptr || valueNormalized == nullptr)
        return kInvalidArgument;
    const auto text = AsciiText(string, 128);
    if (parameter == nullptr) {
        // Only the exact words getParamStringByValue writes are accepted, case included. Text that
        // could not be converted holds no value, differs from both and is refused too.
        if (text != "On" && text != "Off") return kResultFalse;
        *valueNormalized = text == "On" ? 1.0 : 0.0;
        return kResultOk;
    }
    const auto plain = text ? ParameterValueFromText(*parameter, *text) : std::nullopt;
    if (!plain) return kResultFalse;
    *valueNormalized = ParameterNormalised(*parameter, *plain);
    return kResultOk;
}

ParamValue VST3_CALL CVst3Plugin::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    if (id == BypassId) return IsOn(valueNormalized) ? 1.0 : 0.0;
    if (id == ProgramId) return Programs().IndexOf(valueNormalized);
    const PreampParameter* parameter = ParameterWithId(id);
    // This call has no way to report an error, so an unknown id or a value that is not finite
    // answers 0.
    if (parameter == nullptr || !std::isfinite(valueNormalized)) return 0;
    return ParameterPlain(*parameter, std::clamp(valueNormalized, 0.0, 1.0));
}

ParamValue VST3_CALL CVst3Plugin::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    if (id == BypassId) return IsOn(plainValue) ? 1.0 : 0.0;
    if (id == ProgramId) {
        // Must come before the clamp and the cast: NaN passes through std::clamp, and converting
        // it to an integer is undefined.
        if (!std::isfinite(plainValue)) return 0;
        const double index = std::clamp(std::round(plainValue), 0.0, static_cast<double>(Programs().Count()));
        return Programs().NormalisedOf(static_cast<int32>(index));
    }
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr || !std::isfinite(plainValue)) return 0;
    return std::clamp(ParameterNormalised(*parameter, plainValue), 0.0, 1.0);
}

ParamValue VST3_CALL CVst3Plugin::getParamNormalized(ParamID id) {
    if (id == BypassId) return shownBypass.load();
    if (id == ProgramId) return shownProgram.load();
    const PreampParameter* parameter = ParameterWithId(id);
    return parameter != nullptr ? shown[IndexOf(*parameter)].load() : 0;
}

tresult VST3_CALL CVst3Plugin::setParamNormalized(ParamID id, ParamValue value) {
    // A bypass or program value that is not finite falls through to the check below, which refuses
    // it.
    if (id == BypassId && std::isfinite(value)) {
        // Only the shown switch moves; in VST3 the processor gets its values through the parameter
        // changes passed to process.
        shownBypass.store(IsOn(value) ? 1.0 : 0.0);
        return kResultOk;
    }
    if (id == ProgramId && std::isfinite(value)) {
        SelectProgram(value);
        return kResultOk;
    }
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr || !std::isfinite(value)) return kInvalidArgument;
    Show(*parameter, std::clamp(value, 0.0, 1.0));
    loadedProgram.store(-1);
    // The value set above is not passed to the instance here. This tells the host of a latency
    // change the instance already reports, without waiting for the timer.
    AnnounceLatencyChange();
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::setComponentHandler(IComponentHandler* handler) {
    if (handler == componentHandler) return kResultOk;
    // The new handler is held before the old one is let go. terminate passes null, which drops
    // both handler references.
    if (handler != nullptr) handler->addRef();
    if (componentHandler != nullptr) componentHandler->release();
    componentHandler = handler;
    // The host's handler may also take news of the program list.
    if (unitHandler != nullptr) unitHandler->release();
    unitHandler = nullptr;
    void* found = nullptr;
    // A successful queryInterface brings a reference of its own, kept in unitHandler until the
    // handler is next replaced. A handler without the interface leaves unitHandler null.
    if (handler != nullptr && handler->queryInterface(iid::IUnitHandler.data(), &found) == kResultOk &&
        found != nullptr)
        unitHandler = static_cast<IUnitHandler*>(found);
    return kResultOk;
}

IPlugView* VST3_CALL CVst3Plugin::createView(FIDString name) {
    // Views exist only for the editor type and only between initialize and terminate; otherwise,
    // or when memory runs out, the host gets null.
    if (name == nullptr || std::string_view(name) != kEditorViewType || !initialized) return nullptr;
    // The host owns the one reference the view starts with.
    return new (std::nothrow) CVst3View(*this);
}

}  // namespace vst3glue
