// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandaloneWindow.h"

#include "effect/PanelLayout.h"
#include "platform/kit/CFrame.h"

#include <filesystem>

StandaloneWindow::StandaloneWindow(PreampInstance& preamp) : instance(preamp), panel(*this) {
    for (const PreampParameter& parameter : PreampParameters)
        panel.SetParameter(parameter.id, instance.Effect().SliderValues[static_cast<std::size_t>(parameter.slider)]);
    // The section is built from the members when the callback runs, so lists that OfferCabinets
    // stores later appear without adding it again. A pick only sets cabinetChoice, which waits for
    // TakeCabinetChoice; "None" stores an empty string, distinct from no pick at all.
    panel.Window().AddMenuSection([this] {
        PanelMenuSection section{"Impulse response", {{"None", cabinetInUse.empty(), [this] { cabinetChoice = ""; }}}};
        for (const std::string& path : recentCabinets) {
            // The path is captured by value: OfferCabinets can replace recentCabinets while a
            // built section still exists.
            section.items.push_back({std::filesystem::path(path).filename().string(), path == cabinetInUse,
                                     [this, path] { cabinetChoice = path; }});
        }
        return section;
    });
}

void StandaloneWindow::OfferCabinets(std::vector<std::string> recent, std::string inUse) {
    recentCabinets = std::move(recent);
    cabinetInUse = std::move(inUse);
}

bool StandaloneWindow::Open() {
    if (!panel.Window().OpenTopLevel("Grombler", StatusStrip::Height)) return false;
    const double top = panel.Window().PanelTop() + PanelHeight;
    // The strip starts where the panel ends, in the extra height asked of OpenTopLevel. The frame
    // owns it from addView on, so Close() clears the pointer before closing the window.
    strip = new StatusStrip(CRect(0, top, PanelWidth, top + StatusStrip::Height));
    panel.Window().Frame()->addView(strip);
    return true;
}

void StandaloneWindow::ShowStatus(float inputPeak, float outputPeak, const StatusFigures& figures) {
    if (panel.Window().IsOpen() && strip != nullptr) strip->Update(inputPeak, outputPeak, figures);
}

bool StandaloneWindow::WritePng(const std::string& path) {
    return panel.Window().IsOpen() && panel.Window().Frame()->writePng(path);
}
