// SPDX-License-Identifier: GPL-3.0-or-later
// grombler's window: the panel (on a copy of the effect of its own, as every
// format's UI) with the status strip below it. Panel edits go to the
// instance's inbox, which the audio thread drains without waiting.
//
// Threads: the main thread, which runs the window's events.
#pragma once

#include "StatusStrip.h"
#include "effect/PreampInstance.h"
#include "panel/PreampPanel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class StandaloneWindow final : private PanelListener {
public:
    // The panel shows the instance's settings, read while it does not run.
    explicit StandaloneWindow(PreampInstance& instance);

    // False when no window can be made (no display).
    bool Open();
    void Close() {
        strip = nullptr;
        panel.Window().Close();
    }
    bool CloseRequested() { return panel.Window().CloseRequested(); }
    // A descriptor that becomes readable when window events wait (-1: none).
    int EventDescriptor() { return panel.Window().EventDescriptor(); }
    // Handles window events and repaints.
    void Idle() { panel.Window().Idle(); }
    void ShowStatus(float inputPeak, float outputPeak, const StatusFigures& figures);
    // Whether the cabinet's name in the strip was clicked since the last call.
    bool TakeCabinetClick() { return strip != nullptr && strip->TakeCabinetClick(); }
    // What the panel's menu offers under "Cabinet": none, and the recent
    // responses (the latest first) with the one in use checked.
    void OfferCabinets(std::vector<std::string> recent, std::string inUse);
    // The response picked in the menu since the last call (empty: none);
    // nothing when none was picked.
    std::optional<std::string> TakeCabinetChoice() { return std::exchange(cabinetChoice, std::nullopt); }
    // The window's picture as PNG (what it last showed); false when it cannot be written.
    bool WritePng(const std::string& path);

private:
    void PanelBeginEdit(std::uint32_t) override {}
    void PanelEdit(std::uint32_t id, double value) override { instance.PostParameterChange(id, value); }
    void PanelEndEdit(std::uint32_t) override {}
    // Asked of a window inside a host's; a top-level window resizes itself.
    bool PanelResize(std::int32_t, std::int32_t) override { return false; }

    PreampInstance& instance;
    PreampPanel panel;
    StatusStrip* strip = nullptr;  // owned by the window's frame while open
    std::vector<std::string> recentCabinets;
    std::string cabinetInUse;
    std::optional<std::string> cabinetChoice;
};
