// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelWindow.h"

#include "editor/COrvelView.h"
#include "editor/EditorClient.h"
#include "editor/ScaleSetting.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/SystemScale.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

std::int32_t scaled(std::int32_t size, double scale) { return static_cast<std::int32_t>(std::lround(size * scale)); }

}  // namespace

PanelWindow::PanelWindow(EditorClient* client, std::int32_t width, std::int32_t height)
    : client(client), width(width), height(height), settingFile(DefaultScaleSettingFile()) {}

// Going with its owner, the window tells the client nothing: the client may
// be half destroyed already. An owner that wants the edits ended closes first.
PanelWindow::~PanelWindow() {
    view = nullptr;
    menu = nullptr;
    bar = nullptr;
    if (frame != nullptr) frame->forget();
}

bool PanelWindow::OpenIn(void* parentWindow) {
    Close();
    scale = ResolveScale(parentWindow);
    // Decoding the panel pictures takes tens of milliseconds; done here, on
    // the UI thread and outside the instance lock, the first drawing pass
    // finds them decoded and the audio thread never waits for it.
    CBitmap::preloadResources(scale);
    frame = new CFrame(CRect(0.0, 0.0, width, PanelTop() + height), parentWindow, nullptr, scale);
    topLevel = false;
    return Populate();
}

bool PanelWindow::OpenTopLevel(const std::string& title, std::int32_t roomBelow) {
    Close();
    scale = ResolveScale(nullptr);
    CBitmap::preloadResources(scale);
    frame = new CFrame(CRect(0.0, 0.0, width, PanelTop() + height + std::max(roomBelow, 0)), CFrame::TopLevel{title},
                       scale);
    topLevel = true;
    return Populate();
}

bool PanelWindow::Populate() {
    if (!frame->isOpen()) {
        Close();
        return false;
    }
    const double top = PanelTop();
    view = new COrvelView(CRect(0.0, top, width, top + height), client, surface);
    frame->addView(view);
    if (barModel) {
        // Over the panel's view, so that it hears keys before the panel.
        bar = new PanelBar(
            width, *barModel, [this](const CPoint& where) { menu->open(where, MenuSections()); },
            [this](const CPoint& where) { menu->open(where, {SizeSection()}); });
        bar->setSizePercent(std::lround(scale * 100));
        frame->addView(bar);
    }
    // Added last, so that it lies over the panel and hears keys first.
    menu = new PanelMenu(CRect(0.0, 0.0, width, top + height));
    frame->addView(menu);
    // Above the menu, which opens it.
    textField = new PanelTextField(CRect(0.0, 0.0, width, top + height));
    frame->addView(textField);
    // Above everything: what it tells comes after what was asked.
    message = new PanelMessage(CRect(0.0, 0.0, width, top + height));
    frame->addView(message);
    view->setContextMenuOpener([this](const CPoint& where) { menu->open(where, MenuSections()); });
    frame->setSystemScaleListener([this](double systemScale) {
        if (!systemScaleEnabled) return;
        sources.system = UsablePanelScale(systemScale);
        ApplyScale(ResolvePanelScale(sources));
    });
    return true;
}

void PanelWindow::Close() {
    // The frame deletes the view; forgetting it here keeps a repaint request
    // that arrives while closed from reaching a deleted view.
    view = nullptr;
    menu = nullptr;
    textField = nullptr;
    message = nullptr;
    bar = nullptr;
    if (frame == nullptr) return;
    for (const IdleTask& task : idleTasks) task.closed();
    frame->forget();
    frame = nullptr;
    if (!client) return;
    // The pointer is over no panel any more, and a drag the closing cut
    // short ends its edit for the host now.
    client->MouseExit();
    client->EndEdits();
}

bool PanelWindow::CloseRequested() const { return frame != nullptr && frame->isCloseRequested(); }

void PanelWindow::Idle() {
    // What the menu picked runs here, outside the event that picked it.
    if (menu) {
        if (const std::function<void()> picked = menu->takePicked()) picked();
    }
    if (textField) textField->deliverOffer();
    for (const IdleTask& task : idleTasks) task.idle();
    if (bar) {
        if (const std::function<void()> asked = bar->takeAction()) asked();
    }
    if (view && frame && client) client->Idle();
    // Repaints outside the lock: the view locks only while it records.
    if (frame) frame->idle();
    // What the drawing passes changed reaches the host last, with no lock held.
    if (client) client->SendEditNotices();
}

bool PanelWindow::Repaint() {
    if (view == nullptr || frame == nullptr) return false;
    frame->invalidRect(view->getBounds());
    // The bar shows the settings too (the preset's mark, Oversample, A/B).
    if (bar) bar->invalid();
    return true;
}

int PanelWindow::EventDescriptor() const { return frame ? frame->getEventDescriptor() : -1; }

void PanelWindow::SetVisible(bool visible) {
    if (frame != nullptr) frame->setVisible(visible);
}

std::uintptr_t PanelWindow::NativeWindow() const { return frame ? frame->getNativeWindow() : 0; }

std::int32_t PanelWindow::DeviceWidth() const { return scaled(width, scale); }

std::int32_t PanelWindow::DeviceHeight() const { return scaled(PanelTop() + height, scale); }

void PanelWindow::SetBar(std::unique_ptr<PanelBarModel> model) { barModel = std::move(model); }

std::int32_t PanelWindow::PanelTop() const { return barModel ? static_cast<std::int32_t>(PanelBar::Height) : 0; }

double PanelWindow::ResolveScale(void* parentWindow) {
    sources.user = ReadScaleSetting(settingFile);
    if (systemScaleEnabled && !systemScaleAsked) {
        sources.system = SystemScale(parentWindow);
        systemScaleAsked = true;
    }
    return ResolvePanelScale(sources);
}

void PanelWindow::RefreshScale() {
    if (frame == nullptr) scale = ResolveScale(nullptr);
}

void PanelWindow::SetHostScale(double hostScale, bool hostResizes) {
    sources.host = UsablePanelScale(hostScale);
    ApplyScale(ResolveScale(nullptr), hostResizes);
}

void PanelWindow::ChooseScale(double chosen) {
    const std::optional<double> usable = UsablePanelScale(chosen);
    if (!usable) return;
    const std::optional<double> before = sources.user;
    sources.user = usable;
    if (!ApplyScale(*usable)) {
        // The host refused the size: the panel stays as it was, and so does
        // the user's choice.
        sources.user = before;
        return;
    }
    // Without a settings file the choice still holds for this window.
    WriteScaleSetting(settingFile, *usable);
}

void PanelWindow::ChooseAutomaticScale() {
    ClearScaleSetting(settingFile);
    sources.user.reset();
    ApplyScale(ResolveScale(nullptr));
}

void PanelWindow::SetScaleSettingFile(std::filesystem::path file) { settingFile = std::move(file); }

void PanelWindow::SetSystemScaleEnabled(bool enabled) {
    systemScaleEnabled = enabled;
    if (!enabled) sources.system.reset();
    systemScaleAsked = false;
}

bool PanelWindow::ApplyScale(double newScale, bool hostResizes) {
    if (frame == nullptr) {
        scale = newScale;
        return true;
    }
    if (newScale == frame->getScale()) return true;
    const double oldScale = scale;
    // Hosts may ask for the size while they resize: it is the new one.
    scale = newScale;
    // A top-level window is ours to resize; a window in a host's is the host's.
    const bool hostAgreed = topLevel || hostResizes || (client && client->RequestResize(DeviceWidth(), DeviceHeight()));
    if (hostAgreed) CBitmap::preloadResources(newScale);
    if (hostAgreed && frame->setScale(newScale)) {
        if (bar) bar->setSizePercent(std::lround(newScale * 100));
        return true;
    }
    // The window keeps the size it has, and the panel draws at it.
    scale = oldScale;
    if (hostAgreed && !topLevel && client) client->RequestResize(DeviceWidth(), DeviceHeight());
    return false;
}

bool PanelWindow::AskText(std::string title, std::string text, PanelTextField::Offer offer) {
    if (!textField) return false;
    textField->open(std::move(title), std::move(text), std::move(offer));
    return true;
}

bool PanelWindow::ShowMessage(std::string title, std::string text) {
    if (!message) return false;
    message->open(std::move(title), std::move(text));
    return true;
}

void PanelWindow::AddIdleTask(std::function<void()> idle, std::function<void()> closed) {
    idleTasks.push_back({std::move(idle), std::move(closed)});
}

void PanelWindow::AddMenuSection(std::function<PanelMenuSection()> section) {
    addedSections.push_back(std::move(section));
}

PanelMenuSection PanelWindow::SizeSection() {
    PanelMenuSection size{"Size", {{"Automatic", !sources.user, [this] { ChooseAutomaticScale(); }}}};
    for (const int percent : kPanelScalePercents) {
        const double choice = percent / 100.0;
        size.items.push_back({std::to_string(percent) + " %", sources.user && std::lround(scale * 100) == percent,
                              [this, choice] { ChooseScale(choice); }});
    }
    return size;
}

std::vector<PanelMenuSection> PanelWindow::MenuSections() {
    PanelMenuSection size = SizeSection();
    PanelMenuSection reset{"", {{"Reset all to defaults", false, [this] {
                                     if (client) client->ResetAllToDefaults();
                                 }}}};
    std::vector<PanelMenuSection> sections{std::move(size), std::move(reset)};
    for (const auto& added : addedSections) sections.push_back(added());
    return sections;
}
