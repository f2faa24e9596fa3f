/*
 * Opens a plug-in instance through its dispatcher, as a host would, and drives its editor with
 * mouse steps and drawing passes until the picture is written. CreateOpenInstance runs the opening
 * calls in order and hands over the adapter, the one piece of state a session keeps; the effect,
 * the frame and the parameters are reached through it on each call. The destructor takes the
 * opening calls back in reverse. References handed out by a session must not be used after it
 * ends.
 */
#include "PanelSession.h"

#include "SnapshotError.h"
#include "editor/COrvelEditor.h"
#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "host/PluginEntry.h"
#include "platform/kit/CFrame.h"

namespace {

constexpr float SampleRate = 44100;

// A host that answers only the version request.
vst2::IntPtr VST_CALL AnswerVersionOnly(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

COrvel* CreateOpenInstance(double scale) {
    vst2::AEffect* record = CreateEffectInstance(AnswerVersionOnly);
    if (!record) throw SnapshotError("the plug-in refused to create an instance");
    const auto dispatch = [record](vst2::Int32 opcode, vst2::IntPtr value = 0, float opt = 0) {
        record->dispatcher(record, opcode, 0, value, nullptr, opt);
    };
    dispatch(vst2::effOpen);
    // The sample rate goes in while the instance is still suspended; the next call resumes it.
    dispatch(vst2::effSetSampleRate, 0, SampleRate);
    dispatch(vst2::effMainsChanged, 1);
    auto* adapter = static_cast<COrvel*>(record->object);
    // A rendering depends on its arguments alone: no user setting, no desktop.
    auto* editor = static_cast<COrvelEditor*>(adapter->getEditor());
    editor->getWindow().SetScaleSettingFile({});
    editor->getWindow().SetSystemScaleEnabled(false);
    // The scale as hosts send it.
    constexpr vst2::Int32 panelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
    constexpr vst2::IntPtr panelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';
    record->dispatcher(record, vst2::effVendorSpecific, panelScaleIndex, panelScaleValue, nullptr,
                       static_cast<float>(scale));
    // Zero means that no editor opened. The instance is closed here because the exception leaves
    // the PanelSession constructor, and the destructor of an unfinished object does not run.
    if (record->dispatcher(record, vst2::effEditOpen, 0, 0, nullptr, 0) == 0) {
        record->dispatcher(record, vst2::effClose, 0, 0, nullptr, 0);
        throw SnapshotError("the editor could not be opened offscreen");
    }
    return adapter;
}

}  // namespace

PanelSession::PanelSession(double scale) : adapter(CreateOpenInstance(scale)) { DrawPass(); }

PanelSession::~PanelSession() {
    vst2::AEffect* record = adapter->getAeffect();
    record->dispatcher(record, vst2::effEditClose, 0, 0, nullptr, 0);
    record->dispatcher(record, vst2::effMainsChanged, 0, 0, nullptr, 0);
    // This comes last: effClose ends the instance, so neither record nor adapter may be used after
    // it.
    record->dispatcher(record, vst2::effClose, 0, 0, nullptr, 0);
}

TTavrinEffect& PanelSession::Effect() { return static_cast<TTavrinEffect&>(*adapter->Runtime()); }

CFrame& PanelSession::Frame() { return *static_cast<COrvelEditor*>(adapter->getEditor())->getFrame(); }

EffectParameters PanelSession::Parameters() { return EffectParameters(*adapter->getAeffect()); }

void PanelSession::Apply(const MouseStep& step) {
    // Positions are the panel's own, below the editor's bar.
    const double scale = Frame().getScale();
    const double top = static_cast<COrvelEditor*>(adapter->getEditor())->getWindow().PanelTop();
    // The bar's height is added before scaling, as it is in unscaled pixels too. At scale 2 with
    // the panel starting at 20, a step at 10,30 lands on 20,100 in the frame.
    const CPoint where(step.x * scale, (step.y + top) * scale);
    switch (step.action) {
    case MouseAction::Down:
        Frame().mouseDown(where, step.buttons);
        break;
    case MouseAction::Move:
        Frame().mouseMoved(where, step.buttons);
        break;
    case MouseAction::Up:
        Frame().mouseUp(where, step.buttons);
        break;
    }
    DrawPass();
}

void PanelSession::DrawPass() {
    // The whole frame is marked first, so that the idle call that follows has something to
    // repaint.
    Frame().invalid();
    Frame().idle();
}

void PanelSession::WritePng(const std::filesystem::path& path) {
    if (!Frame().writePng(path.string())) throw SnapshotError("cannot write " + path.string());
}
