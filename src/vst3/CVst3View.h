// SPDX-License-Identifier: GPL-3.0-or-later
// The editor a VST3 host shows: the preamp's panel (PreampPanel) in a child
// of the host's window. The panel follows what the controller shows; a
// gesture on it reaches the host as beginEdit, performEdit and endEdit, sent
// after the panel's lock is released. On Linux the host owns the event loop:
// the view registers the panel's X connection and a redraw timer with the
// host's run loop and does its work in their callbacks. On Windows a timer
// of the window system drives it.
//
// Threads: everything on the host's UI thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "panel/PreampPanel.h"
#include "vst3/Vst3Interface.h"

namespace vst3glue {

class CVst3Plugin;
class CVst3View;

// The run loop's callbacks: the panel's X connection became readable, and
// the redraw timer. A member of the view, which outlives its registration.
class ViewDriver final : public vst3::IEventHandler, public vst3::ITimerHandler {
public:
    explicit ViewDriver(CVst3View& view) : view(view) {}
    vst3::tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override { return ++references; }
    vst3::uint32 VST3_CALL release() override { return --references; }
    void VST3_CALL onFDIsSet(int fd) override;
    void VST3_CALL onTimer() override;

private:
    CVst3View& view;
    std::atomic<vst3::uint32> references{1};
};

class CVst3View final : public vst3::IPlugView,
                        public vst3::IPlugViewContentScaleSupport,
                        private PanelListener,
                        private CabinetLoader {
public:
    // Holds a reference to the plug-in for as long as it lives.
    explicit CVst3View(CVst3Plugin& plugin);
    ~CVst3View();
    CVst3View(const CVst3View&) = delete;
    CVst3View& operator=(const CVst3View&) = delete;

    vst3::tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;

    vst3::tresult VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult VST3_CALL removed() override;
    vst3::tresult VST3_CALL onWheel(float distance) override;
    vst3::tresult VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult VST3_CALL getSize(vst3::ViewRect* size) override;
    vst3::tresult VST3_CALL onSize(vst3::ViewRect* newSize) override;
    vst3::tresult VST3_CALL onFocus(vst3::TBool state) override;
    vst3::tresult VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult VST3_CALL canResize() override;
    vst3::tresult VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;
    // The host's scale: the panel draws at it (unless the user chose a size
    // on the panel's menu) and asks the host's frame for the new size.
    vst3::tresult VST3_CALL setContentScaleFactor(float factor) override;

    // The host (or a state) changed a parameter the panel shows, in its own units.
    void ShowParameter(std::uint32_t id, double value);
    // Lets the panel handle its window events, redraw and report its edits.
    void Idle();

private:
    void PanelBeginEdit(std::uint32_t id) override;
    void PanelEdit(std::uint32_t id, double value) override;
    void PanelEndEdit(std::uint32_t id) override;
    bool PanelResize(std::int32_t width, std::int32_t height) override;
    CabinetLoader* PanelCabinetLoader() override { return this; }
    // CabinetLoader: the plug-in's instance.
    double SessionRate() override;
    std::string UseUserCabinet(UserCabinet cabinet) override;
    std::string UserCabinetName() override;

    void StartDriving();
    void StopDriving();

    CVst3Plugin& plugin;
    std::atomic<vst3::uint32> references{1};
    PreampPanel panel{*this};
    vst3::IPlugFrame* frame = nullptr;
    vst3::IRunLoop* runLoop = nullptr;
    ViewDriver driver{*this};
    std::uintptr_t systemTimer = 0;
};

}  // namespace vst3glue
