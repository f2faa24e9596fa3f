#include "lv2/ui/CLv2Ui.h"

#include <cstring>

#include "editor/COrvelView.h"
#include "editor/MouseCap.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "runtime/SliderDefaults.h"

namespace lv2glue {

namespace {

// The UI's copy of the effect processes no audio; its coefficients only
// need a rate that keeps them finite.
constexpr float kPanelSampleRate = 48000.0f;

}  // namespace

CLv2Ui::CLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch)
    : write(write), controller(controller), touch(touch), editor(nullptr, this, kUiWidth, kUiHeight) {
    effect.HostAdapter = this;
    effect.DoReset();
    effect.DoResume();
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        hostValues[k] = SliderValue(k);
    }
}

CLv2Ui::~CLv2Ui() {
    editor.close();
    effect.HostAdapter = nullptr;
}

bool CLv2Ui::Open(void* parentWindow) { return editor.open(parentWindow); }

LV2UI_Widget CLv2Ui::Widget() const {
    CFrame* frame = editor.getFrame();
    return frame != nullptr ? reinterpret_cast<LV2UI_Widget>(frame->getNativeWindow()) : nullptr;
}

double CLv2Ui::SliderValue(std::uint32_t parameter) const {
    return effect.SliderValues[static_cast<std::size_t>(effect.SliderInfos[parameter].Index)];
}

void CLv2Ui::PortEvent(std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer) {
    if (format != 0 || !IsControlPort(port) || buffer == nullptr || bufferSize < sizeof(float)) {
        return;
    }
    const std::uint32_t k = port - kFirstControl;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    {
        std::lock_guard lock(mutex);
        effect.SliderFromValue(static_cast<std::int32_t>(k), value);
        hostValues[k] = SliderValue(k);
    }
    RepaintEditor();
}

int CLv2Ui::HostIdle() {
    editor.idle();
    ReportPanelEdits();
    return 0;
}

void CLv2Ui::ReportPanelEdits() {
    std::array<double, kControlCount> values;
    bool buttonHeld;
    {
        std::lock_guard lock(mutex);
        for (std::uint32_t k = 0; k < kControlCount; ++k) {
            values[k] = SliderValue(k);
        }
        buttonHeld = effect.MouseCap != 0.0;
    }
    // The host is called with the lock released.
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        if (values[k] == hostValues[k]) {
            continue;
        }
        if (buttonHeld && !touched[k] && touch != nullptr) {
            touch->touch(touch->handle, kFirstControl + k, true);
            touched[k] = true;
        }
        hostValues[k] = values[k];
        const float value = static_cast<float>(values[k]);
        write(controller, kFirstControl + k, sizeof value, 0, &value);
    }
    if (!buttonHeld) {
        for (std::uint32_t k = 0; k < kControlCount; ++k) {
            if (touched[k]) {
                touch->touch(touch->handle, kFirstControl + k, false);
                touched[k] = false;
            }
        }
    }
}

float CLv2Ui::SampleRate() { return kPanelSampleRate; }
void CLv2Ui::ReportLatency(std::int32_t /*samples*/) {}
bool CLv2Ui::AskTime(std::int32_t /*wanted*/, HostTime& /*time*/) { return false; }

// Panel edits reach the host by comparison after every pass (ReportPanelEdits),
// which covers every way the panel changes a slider.
void CLv2Ui::BeginEdit(std::int32_t /*parameter*/) {}
void CLv2Ui::AutomateParameter(std::int32_t /*parameter*/, double /*normalized*/) {}
void CLv2Ui::EndEdit(std::int32_t /*parameter*/) {}

bool CLv2Ui::RepaintEditor() {
    COrvelView* view = editor.getView();
    CFrame* frame = editor.getFrame();
    if (view == nullptr || frame == nullptr) {
        return false;
    }
    frame->invalidRect(view->getBounds());
    return true;
}

TavrinCanvas* CLv2Ui::Canvas() { return &editor.getSurface(); }

std::recursive_mutex& CLv2Ui::RuntimeMutex() { return mutex; }
bool CLv2Ui::HasDrawing() { return true; }
void CLv2Ui::DrawLocked(double /*width*/, double /*height*/) { effect.DoGfx(); }

void CLv2Ui::Idle() {
    std::lock_guard lock(mutex);
    effect.DoIdle();
}

void CLv2Ui::MouseDown(double x, double y, std::int32_t buttons) {
    std::lock_guard lock(mutex);
    if ((buttons & kDoubleClick) != 0) effect.MouseDoubleClick = 1.0;
    effect.NoteMouseDown(x, y, ToMouseCap(buttons));
}

void CLv2Ui::MouseUp(double x, double y) {
    std::lock_guard lock(mutex);
    effect.NoteMouseUp(x, y);
}

void CLv2Ui::MouseMove(double x, double y) {
    std::lock_guard lock(mutex);
    effect.NoteMouseMove(x, y);
}

void CLv2Ui::MouseWheel(double x, double y, double notches, std::int32_t buttons) {
    std::lock_guard lock(mutex);
    effect.NoteMouseWheel(x, y, notches, ToMouseCap(buttons));
}

void CLv2Ui::MouseExit() {
    std::lock_guard lock(mutex);
    effect.NoteMouseExit();
}

// The host hears of panel edits by comparison (ReportPanelEdits); the
// gesture notices the panel records are only drained, so they never pile up.
void CLv2Ui::SendEditNotices() {
    std::lock_guard lock(mutex);
    effect.Gestures.Take();
}

void CLv2Ui::EndEdits() {
    std::lock_guard lock(mutex);
    effect.Gestures.ReleaseAll();
    effect.Gestures.Take();
}

bool CLv2Ui::RequestResize(std::int32_t, std::int32_t) { return false; }

bool CLv2Ui::ControlAt(double x, double y) {
    std::lock_guard lock(mutex);
    return effect.ControlAt(x, y);
}

void CLv2Ui::ResetAllToDefaults() {
    {
        std::lock_guard lock(mutex);
        ResetSlidersToDefaults(effect);
        // The ports carry the changes; gestures are the VST 2.x host's.
        effect.Gestures.Take();
    }
    ReportPanelEdits();
}

// The panel takes no keys.
void CLv2Ui::KeyDown(std::int32_t, std::uint8_t, std::uint8_t) {}
void CLv2Ui::KeyUp(std::int32_t, std::uint8_t, std::uint8_t) {}

}  // namespace lv2glue
