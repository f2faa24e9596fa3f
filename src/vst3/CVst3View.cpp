// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3/CVst3View.h"

#include <cstring>
#include <map>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "effect/HostParameters.h"
#include "vst3/CVst3Plugin.h"
#include "vst3/Vst3Identity.h"

namespace vst3glue {

using namespace vst3;

namespace {

#if defined(_WIN32)
constexpr const char* NativePlatform = kPlatformHwnd;

// The views a system timer drives, by the timer's id.
std::map<UINT_PTR, CVst3View*>& TimedViews() {
    // Built on first use. A timer callback receives just an id, and this map leads from it back to
    // the view.
    static std::map<UINT_PTR, CVst3View*> views;
    return views;
}

// A tick whose id StopDriving has already erased finds no entry and is dropped, so a late one
// cannot reach a destroyed view.
void CALLBACK OnSystemTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = TimedViews().find(id);
    if (found != TimedViews().end()) found->second->Idle();
}
#else
constexpr const char* NativePlatform = kPlatformX11;
#endif

bool IsNativePlatform(FIDString type) { return type != nullptr && std::strcmp(type, NativePlatform) == 0; }

}  // namespace

tresult VST3_CALL ViewDriver::queryInterface(const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // The driver has two FUnknown bases, so a request for FUnknown is answered through the
    // IEventHandler one each time. Each cast picks the base whose vtable fits the id asked for.
    if (iid::FUnknown.Is(iid) || iid::IEventHandler.Is(iid))
        *obj = static_cast<IEventHandler*>(this);
    else if (iid::ITimerHandler.Is(iid))
        *obj = static_cast<ITimerHandler*>(this);
    if (*obj == nullptr) return kNoInterface;
    addRef();
    return kResultOk;
}

void VST3_CALL ViewDriver::onFDIsSet(int /*fd*/) { view.Idle(); }

void VST3_CALL ViewDriver::onTimer() { view.Idle(); }

CVst3View::CVst3View(CVst3Plugin& plugin) : plugin(plugin) {
    // The reference comes first, so the plug-in is held before it learns of the view.
    plugin.addRef();
    plugin.ViewOpened(*this);
}

CVst3View::~CVst3View() {
    // Driving ends before the frame goes, and the plug-in's reference goes last because ViewClosed
    // still needs the plug-in. After an earlier removed(), StopDriving finds nothing left to stop.
    removed();
    setFrame(nullptr);
    plugin.ViewClosed(*this);
    plugin.release();
}

tresult VST3_CALL CVst3View::queryInterface(const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (iid::FUnknown.Is(iid) || iid::IPlugView.Is(iid))
        *obj = static_cast<IPlugView*>(this);
    else if (iid::IPlugViewContentScaleSupport.Is(iid))
        *obj = static_cast<IPlugViewContentScaleSupport*>(this);
    else
        *obj = nullptr;
    if (*obj == nullptr) return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 VST3_CALL CVst3View::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 VST3_CALL CVst3View::release() {
    // The acquire-release order lets the thread that deletes see what other holders wrote before
    // they let go. The count is kept in a local because the members are gone after the delete.
    const uint32 left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

tresult VST3_CALL CVst3View::isPlatformTypeSupported(FIDString type) {
    return IsNativePlatform(type) ? kResultTrue : kResultFalse;
}

tresult VST3_CALL CVst3View::attached(void* parent, FIDString type) {
    if (parent == nullptr || !IsNativePlatform(type)) return kInvalidArgument;
    // Opened before anything is registered, so a failure here leaves no timer or handler behind.
    if (!panel.Window().OpenIn(parent)) return kResultFalse;
    // The panel starts from what the host shows now.
    plugin.ShowAllParameters(*this);
    StartDriving();
    return kResultOk;
}

tresult VST3_CALL CVst3View::removed() {
    // Stopped first, so that no callback runs Idle() on a closed window.
    StopDriving();
    panel.Window().Close();
    return kResultOk;
}

void CVst3View::StartDriving() {
    // A host that attaches again without removing first: the panel is driven
    // once, and the run loop taken before is given back.
    StopDriving();
#if defined(_WIN32)
    systemTimer = SetTimer(nullptr, 0, PanelWindow::TimerIntervalMs, OnSystemTimer);
    if (systemTimer != 0) TimedViews()[systemTimer] = this;
#else
    // The host's run loop, from the frame it gave; without one the panel
    // cannot be driven, which the host learns from the missing redraws only.
    void* loop = nullptr;
    if (frame == nullptr || frame->queryInterface(iid::IRunLoop.data(), &loop) != kResultOk || loop == nullptr) return;
    runLoop = static_cast<IRunLoop*>(loop);
    const int descriptor = panel.Window().EventDescriptor();
    if (descriptor >= 0) runLoop->registerEventHandler(&driver, descriptor);
    runLoop->registerTimer(&driver, PanelWindow::TimerIntervalMs);
#endif
}

void CVst3View::StopDriving() {
#if defined(_WIN32)
    if (systemTimer != 0) {
        KillTimer(nullptr, systemTimer);
        TimedViews().erase(systemTimer);
        systemTimer = 0;
    }
#else
    if (runLoop == nullptr) return;
    // Both registrations hold pointers into this view, so they are withdrawn while the loop is
    // still referenced.
    runLoop->unregisterEventHandler(&driver);
    runLoop->unregisterTimer(&driver);
    runLoop->release();
    runLoop = nullptr;
#endif
}

void CVst3View::Idle() {
    plugin.ShowChangedParameters();
    panel.Window().Idle();
    // The controller's UI-thread work rides along: a latency change the
    // audio thread made becomes the host's restart here, and a preset saved
    // on the panel joins the host's program list.
    plugin.AnnounceLatencyChange();
    plugin.FollowPrograms();
}

tresult VST3_CALL CVst3View::onWheel(float /*distance*/) { return kResultFalse; }

// Keys reach the panel through its window; the host keeps its shortcuts.
tresult VST3_CALL CVst3View::onKeyDown(char16, int16, int16) { return kResultFalse; }
tresult VST3_CALL CVst3View::onKeyUp(char16, int16, int16) { return kResultFalse; }

tresult VST3_CALL CVst3View::getSize(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    *size = ViewRect{0, 0, panel.Window().DeviceWidth(), panel.Window().DeviceHeight()};
    return kResultOk;
}

// The panel has one size at its scale.
tresult VST3_CALL CVst3View::onSize(ViewRect* newSize) { return newSize != nullptr ? kResultOk : kInvalidArgument; }

tresult VST3_CALL CVst3View::onFocus(TBool /*state*/) { return kResultOk; }

tresult VST3_CALL CVst3View::setFrame(IPlugFrame* newFrame) {
    if (newFrame == frame) return kResultOk;
    // The new frame is referenced before the old one is let go; a null newFrame simply clears the
    // pointer.
    if (newFrame != nullptr) newFrame->addRef();
    if (frame != nullptr) frame->release();
    frame = newFrame;
    return kResultOk;
}

tresult VST3_CALL CVst3View::canResize() { return kResultFalse; }

// Keeps the proposed top left corner and replaces the extent: for a panel of 600 by 200, a
// rectangle starting at 10, 20 ends at 610, 220.
tresult VST3_CALL CVst3View::checkSizeConstraint(ViewRect* rect) {
    if (rect == nullptr) return kInvalidArgument;
    *rect = ViewRect{rect->left, rect->top, rect->left + panel.Window().DeviceWidth(),
                     rect->top + panel.Window().DeviceHeight()};
    return kResultOk;
}

tresult VST3_CALL CVst3View::setContentScaleFactor(float factor) {
    if (!UsablePanelScale(factor)) return kInvalidArgument;
    panel.Window().SetHostScale(factor);
    return kResultTrue;
}

bool CVst3View::PanelResize(std::int32_t width, std::int32_t height) {
    // False tells the panel that the host did not take the size, be it for want of a frame or by
    // refusal.
    if (frame == nullptr || width <= 0 || height <= 0) return false;
    ViewRect size{0, 0, width, height};
    return frame->resizeView(this, &size) == kResultTrue;
}

void CVst3View::ShowParameter(std::uint32_t id, double value) { panel.SetParameter(id, value); }

// Begin and end steps carry no value; the 0 just fills the argument.
void CVst3View::PanelBeginEdit(std::uint32_t id) { plugin.EditFromPanel(PanelEditStep::Begin, id, 0); }

void CVst3View::PanelEdit(std::uint32_t id, double value) { plugin.EditFromPanel(PanelEditStep::Perform, id, value); }

void CVst3View::PanelEndEdit(std::uint32_t id) { plugin.EditFromPanel(PanelEditStep::End, id, 0); }

}  // namespace vst3glue
