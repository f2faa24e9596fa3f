// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP editor: the preamp's panel (PreampPanel) embedded in the host's
// window (an X11 window on Linux, an HWND on Windows). The host's main thread
// drives it: its timer (and on Linux the X connection's descriptor) lets the
// panel handle events and redraw, and the panel follows the values the
// instance publishes. No thread of ours ever touches the window.
//
// Threads: everything on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "clap/ClapInterface.h"
#include "clap/ClapParameters.h"
#include "panel/PreampPanel.h"

namespace clapglue {

class CClapEditor final : private PanelListener, private CabinetLoader {
public:
    // What the editor needs of the instance: the value a parameter has now,
    // where the panel's gestures go, and the user's cabinet (see
    // CabinetLoader).
    struct Link {
        std::function<double(std::uint32_t id)> value;
        std::function<void(std::uint32_t id)> beginEdit;
        std::function<void(std::uint32_t id, double value)> edit;
        std::function<void(std::uint32_t id)> endEdit;
        std::function<double()> sessionRate;
        std::function<std::string(UserCabinet cabinet)> useUserCabinet;
        std::function<std::string()> userCabinetName;
    };

    CClapEditor(const clap::Host* host, Link link);
    ~CClapEditor();
    CClapEditor(const CClapEditor&) = delete;
    CClapEditor& operator=(const CClapEditor&) = delete;

    // The embedding API of this platform, and whether the host gives the
    // editor what it needs to run (a timer, on Linux a descriptor watch too).
    static const char* Api();
    static bool HostCanDrive(const clap::Host* host);

    bool SetParent(const clap::Window& window);
    // The host's scale (device pixels per panel pixel); false for one the
    // panel cannot take as it is (below 1, above 3, or no number), which the
    // host then handles itself.
    bool SetScale(double scale);
    // The window's size in device pixels at the scale it has or will open at.
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // Maps the window and runs the timer; false when the host refuses it.
    bool Show();
    // Unmaps the window; hidden, the panel needs no timer.
    bool Hide();
    // The host's timer drives the panel; false when the host refuses one,
    // and a panel without it would stay black.
    bool StartTimer();
    void OnTimer(clap::Id timer);
    void OnFd(int fd);

private:
    // PanelListener
    void PanelBeginEdit(std::uint32_t id) override;
    void PanelEdit(std::uint32_t id, double value) override;
    void PanelEndEdit(std::uint32_t id) override;
    // The scale changed (the panel's menu or the host): the host's window
    // is asked to follow.
    bool PanelResize(std::int32_t width, std::int32_t height) override;
    CabinetLoader* PanelCabinetLoader() override { return this; }
    // CabinetLoader: through the link to the instance.
    double SessionRate() override { return link.sessionRate(); }
    std::string UseUserCabinet(UserCabinet cabinet) override { return link.useUserCabinet(std::move(cabinet)); }
    std::string UserCabinetName() override { return link.userCabinetName(); }

    // Lets the panel work, then brings it the values the host set since.
    void Run();
    void FollowValues();
    void StopTimer();

    const clap::Host* host;
    const clap::HostTimerSupport* timers;
    const clap::HostPosixFdSupport* fds;
    const clap::HostGui* gui;
    Link link;
    PreampPanel panel;
    clap::Id timer = clap::InvalidId;
    int watchedFd = -1;
    // The value last shown for each parameter, and which one a gesture holds.
    std::array<double, TableParameterCount> shown{};
    std::array<bool, TableParameterCount> editing{};
};

}  // namespace clapglue
