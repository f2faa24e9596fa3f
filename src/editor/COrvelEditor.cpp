#include "editor/COrvelEditor.h"

#include "editor/COrvelView.h"
#include "editor/EditorClient.h"
#include "editor/ScaleSetting.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/SystemScale.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

std::int32_t scaled(std::int32_t size, double scale) { return static_cast<std::int32_t>(std::lround(size * scale)); }

}  // namespace

COrvelEditor::COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(effect), client(client), width(width), height(height), settingFile(DefaultScaleSettingFile()) {
    // Answered to the host from the start, also before the first open.
    updateRect();
}

void COrvelEditor::updateRect() {
    rect = vst2::ERect{0, 0, static_cast<std::int16_t>(scaled(height, scale)),
                       static_cast<std::int16_t>(scaled(width, scale))};
}

double COrvelEditor::resolveScale() {
    sources.user = ReadScaleSetting(settingFile);
    if (systemScaleEnabled && !systemScaleAsked) {
        sources.system = SystemScale(systemWindow);
        systemScaleAsked = true;
    }
    return ResolvePanelScale(sources);
}

bool COrvelEditor::getRect(vst2::ERect** rectOut) {
    // An open editor answers the size it has: a host that refused the last
    // resize must not be told another.
    if (!frame) {
        scale = resolveScale();
        updateRect();
    }
    return AEffGUIEditor::getRect(rectOut);
}

bool COrvelEditor::open(void* parentWindow) {
    // A second open without a close would leave the first frame behind.
    if (frame) close();
    AEffGUIEditor::open(parentWindow);
    scale = resolveScale();
    updateRect();
    // Decoding the panel pictures takes tens of milliseconds; done here, on
    // the editor thread and outside the instance lock, the first drawing pass
    // finds them decoded and the audio thread never waits for it.
    CBitmap::preloadResources(scale);

    const CRect size(0.0, 0.0, width, height);
    frame = new CFrame(size, parentWindow, this, scale);
    if (!frame->isOpen()) {
        close();
        return false;
    }
    view = new COrvelView(size, client, surface);
    frame->addView(view);
    // Added last, so that it lies over the panel and hears keys first.
    menu = new PanelMenu(size);
    frame->addView(menu);
    view->setContextMenuOpener([this](const CPoint& where) { menu->open(where, menuSections()); });
    frame->setSystemScaleListener([this](double systemScale) {
        if (!systemScaleEnabled) return;
        sources.system = UsablePanelScale(systemScale);
        applyScale(ResolvePanelScale(sources));
    });
    return true;
}

void COrvelEditor::close() {
    // The frame deletes the view; forgetting it here keeps a repaint request
    // that arrives while closed from reaching a deleted view.
    view = nullptr;
    menu = nullptr;
    const bool wasOpen = frame != nullptr;
    AEffGUIEditor::close();
    if (!wasOpen || !client) return;
    // The pointer is over no panel any more, and a drag the closing cut
    // short ends its edit for the host now.
    client->MouseExit();
    client->EndEdits();
}

void COrvelEditor::idle() {
    // What the menu picked runs here, outside the event that picked it.
    if (menu) {
        if (const std::function<void()> picked = menu->takePicked()) picked();
    }
    if (view && frame && client) client->Idle();
    // Repaints outside the lock: the view locks only while it records.
    AEffGUIEditor::idle();
    // What the drawing passes changed reaches the host last, with no lock held.
    if (client) client->SendEditNotices();
}

void COrvelEditor::setHostScale(double hostScale) {
    sources.host = UsablePanelScale(hostScale);
    applyScale(resolveScale());
}

void COrvelEditor::chooseScale(double chosen) {
    const std::optional<double> usable = UsablePanelScale(chosen);
    if (!usable) return;
    // Without a settings file the choice still holds for this editor.
    WriteScaleSetting(settingFile, *usable);
    sources.user = usable;
    applyScale(*usable);
}

void COrvelEditor::setScaleSettingFile(std::filesystem::path file) { settingFile = std::move(file); }

void COrvelEditor::setSystemScaleEnabled(bool enabled) {
    systemScaleEnabled = enabled;
    if (!enabled) sources.system.reset();
    systemScaleAsked = false;
}

void COrvelEditor::applyScale(double newScale) {
    if (!frame) {
        scale = newScale;
        updateRect();
        return;
    }
    if (newScale == frame->getScale()) return;
    const double oldScale = scale;
    // Hosts may ask for the rectangle while they resize: it is the new one.
    scale = newScale;
    updateRect();
    const bool hostAgreed = client && client->RequestResize(scaled(width, newScale), scaled(height, newScale));
    if (hostAgreed) CBitmap::preloadResources(newScale);
    if (!hostAgreed || !frame->setScale(newScale)) {
        // The window keeps the size it has, and the panel draws at it.
        if (hostAgreed && client) client->RequestResize(scaled(width, oldScale), scaled(height, oldScale));
        scale = oldScale;
        updateRect();
    }
}

void COrvelEditor::addMenuSection(std::function<PanelMenuSection()> section) {
    addedSections.push_back(std::move(section));
}

std::vector<PanelMenuSection> COrvelEditor::menuSections() {
    PanelMenuSection size{"Size", {}};
    for (const int percent : kPanelScalePercents) {
        const double choice = percent / 100.0;
        size.items.push_back({std::to_string(percent) + " %", std::lround(scale * 100) == percent,
                              [this, choice] { chooseScale(choice); }});
    }
    PanelMenuSection reset{"", {{"Reset all to defaults", false, [this] {
                                     if (client) client->ResetAllToDefaults();
                                 }}}};
    std::vector<PanelMenuSection> sections{std::move(size), std::move(reset)};
    for (const auto& added : addedSections) sections.push_back(added());
    return sections;
}
