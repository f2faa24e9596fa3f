// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PreampPanel.h"

#include "panel/CabinetMenu.h"
#include "panel/PresetBar.h"
#include "panel/PresetMenu.h"
#include "panel/UserPresetMenu.h"

#include "editor/MouseCap.h"
#include "effect/HostParameters.h"
#include "effect/PanelLayout.h"
#include "platform/kit/CButtonState.h"
#include "runtime/SliderDefaults.h"

namespace {

// The panel's copy of the effect processes no audio; its coefficients only
// need a rate that keeps them finite.
constexpr float PanelSampleRate = 48000.0f;

// The table record of a parameter number the panel's gestures carry; null
// for one outside the table.
const PreampParameter* ParameterAt(std::int32_t parameter) {
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= PreampParameters.size()) return nullptr;
    return &PreampParameters[static_cast<std::size_t>(parameter)];
}

}  // namespace

PreampPanel::PreampPanel(PanelListener& listener) : listener(listener), window(this, PanelWidth, PanelHeight) {
    // The adapters are set before the reset and resume, so whatever those ask of the host or the
    // panel is answered by this object. The window is declared after the effect and the mutex, so
    // both exist when it is built.
    effect.HostAdapter = this;
    effect.PanelAdapter = this;
    effect.DoReset();
    effect.DoResume();
    // One choice shared by the preset menus and the bar: a preset taken in a menu is the name the
    // bar then shows.
    const auto choice = std::make_shared<PresetChoice>();
    AddFactoryPresetMenu(window, *this, effect, choice);
    AddCabinetMenu(window, *this, effect);
    AddUserPresetMenu(window, *this, effect, choice);
    AddPresetBar(window, *this, effect, choice);
}

PreampPanel::~PreampPanel() {
    // Closed first, while the effect is still connected, so that calls the window makes to its
    // client as it closes find everything in place.
    window.Close();
    effect.HostAdapter = nullptr;
    effect.PanelAdapter = nullptr;
}

bool PreampPanel::SetParameter(std::uint32_t id, double value) {
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return false;
    {
        std::lock_guard lock(mutex);
        // The record points into the table, so its distance from the start is the parameter
        // number: the third record gives 2. Host ids are not table positions and cannot be used
        // here.
        effect.SliderFromValue(static_cast<std::int32_t>(parameter - PreampParameters.data()), value);
    }
    window.Repaint();
    return true;
}

double PreampPanel::Parameter(std::uint32_t id) {
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return 0;
    std::lock_guard lock(mutex);
    // Read through the record's slider number, which need not equal its id or its place in the
    // table.
    return effect.SliderValues[static_cast<std::size_t>(parameter->slider)];
}

// Takes no lock itself, unlike the methods around it; the caller must hold RuntimeMutex.
void PreampPanel::DrawLocked(double /*width*/, double /*height*/) { effect.DoGfx(); }

void PreampPanel::Idle() {
    std::lock_guard lock(mutex);
    effect.DoIdle();
}

void PreampPanel::MouseDown(double x, double y, std::int32_t buttons) {
    std::lock_guard lock(mutex);
    // Set before the press is noted, so the effect has both when it next handles the mouse.
    if ((buttons & kDoubleClick) != 0) effect.MouseDoubleClick = 1.0;
    effect.NoteMouseDown(x, y, ToMouseCap(buttons));
}

void PreampPanel::MouseUp(double x, double y) {
    std::lock_guard lock(mutex);
    effect.NoteMouseUp(x, y);
}

void PreampPanel::MouseMove(double x, double y) {
    std::lock_guard lock(mutex);
    effect.NoteMouseMove(x, y);
}

void PreampPanel::MouseWheel(double x, double y, double notches, std::int32_t buttons) {
    std::lock_guard lock(mutex);
    effect.NoteMouseWheel(x, y, notches, ToMouseCap(buttons));
}

void PreampPanel::MouseExit() {
    std::lock_guard lock(mutex);
    effect.NoteMouseExit();
}

// The panel takes no keys.
void PreampPanel::KeyDown(std::int32_t, std::uint8_t, std::uint8_t) {}
void PreampPanel::KeyUp(std::int32_t, std::uint8_t, std::uint8_t) {}

// Notices are taken under the lock and delivered after it. Delivery comes back through BeginEdit,
// AutomateParameter and EndEdit to the listener, which may call into the host, and the host may
// answer with SetParameter.
void PreampPanel::SendEditNotices() {
    std::vector<EditNotice> notices;
    {
        std::lock_guard lock(mutex);
        notices = effect.Gestures.Take();
    }
    DeliverEditNotices(notices, *this);
}

void PreampPanel::EndEdits() {
    std::vector<EditNotice> notices;
    {
        std::lock_guard lock(mutex);
        // Releasing before taking puts the ends of gestures still open into this same batch; the
        // other way round the host would be left with a parameter it believes is being touched.
        effect.Gestures.ReleaseAll();
        notices = effect.Gestures.Take();
    }
    DeliverEditNotices(notices, *this);
}

bool PreampPanel::RequestResize(std::int32_t width, std::int32_t height) { return listener.PanelResize(width, height); }

bool PreampPanel::ControlAt(double x, double y) {
    std::lock_guard lock(mutex);
    return effect.ControlAt(x, y);
}

void PreampPanel::ResetAllToDefaults() {
    {
        // The inner block matters because the mutex is recursive: were this lock still held,
        // SendEditNotices would release only its own level and the listener would be called with
        // the mutex locked.
        std::lock_guard lock(mutex);
        ResetSlidersToDefaults(effect);
    }
    // One gesture per changed parameter, with no lock held.
    SendEditNotices();
}

float PreampPanel::SampleRate() { return PanelSampleRate; }
void PreampPanel::ReportLatency(std::int32_t /*samples*/) {}
bool PreampPanel::AskTime(std::int32_t /*wanted*/, HostTime& /*time*/) { return false; }

void PreampPanel::BeginEdit(std::int32_t parameter) {
    // A number outside the table is dropped silently, here and in the two methods below, so the
    // host hears only of ids it knows.
    if (const PreampParameter* record = ParameterAt(parameter)) listener.PanelBeginEdit(record->id);
}

// The notice carries the normalised value the copy holds; the host hears it
// in the parameter's own units, as the slider holds it.
void PreampPanel::AutomateParameter(std::int32_t parameter, double normalized) {
    if (const PreampParameter* record = ParameterAt(parameter))
        listener.PanelEdit(record->id, ParameterPlain(*record, normalized));
}

void PreampPanel::EndEdit(std::int32_t parameter) {
    if (const PreampParameter* record = ParameterAt(parameter)) listener.PanelEndEdit(record->id);
}

bool PreampPanel::RepaintEditor() { return window.Repaint(); }

// The surface belongs to the window and the effect only borrows it; the destructor clears the
// effect's adapters before the window member is destroyed.
TavrinCanvas* PreampPanel::Canvas() { return &window.Surface(); }
