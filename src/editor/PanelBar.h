// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the panel: the current preset's name (marked when the
// settings left it), previous and next, a button for the panel's menu, the
// cabinet (its name, lit while it plays; a click switches it), the
// Oversample choice, the A/B slots and the size. It draws itself with the kit
// (vector shapes and text, so it is sharp at every scale) and takes the mouse
// and the keys: Tab and Shift+Tab move the focus between its controls,
// Enter or Space use the focused one, Up and Down step the preset or the
// Oversample choice. Like the menu it never runs an action inside the event:
// what a click or key asks for runs at the window's next idle (takeAction).
#pragma once

#include "platform/kit/CView.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CFontDesc;

// What the bar shows and what its controls do, on the instance the panel
// shows; the window's owner supplies it. Called on the UI thread, from the
// window's idle (actions) or its drawing (the rest), with no lock held.
class PanelBarModel {
public:
    virtual ~PanelBarModel() = default;
    // The preset the settings come from; empty for none.
    virtual std::string PresetName() = 0;
    // Whether the settings no longer match that preset.
    virtual bool PresetModified() = 0;
    // Loads the preset step places from the current one in the preset list.
    virtual void StepPreset(int step) = 0;
    virtual std::vector<std::string> OversampleNames() = 0;
    virtual std::size_t Oversample() = 0;
    virtual void SetOversample(std::size_t option) = 0;
    // 0 while slot A holds the live settings, 1 for B.
    virtual std::size_t Slot() = 0;
    // Keeps the live settings in the current slot and loads the other one.
    virtual void SwitchSlot() = 0;
    // Copies the live settings into the other slot.
    virtual void CopySlot() = 0;
    // The cabinet Cabinet Type chooses (a factory cabinet's name, the user
    // file's), and whether it plays.
    virtual std::string CabinetName() = 0;
    virtual bool CabinetOn() = 0;
    // Switches the cabinet on or off.
    virtual void ToggleCabinet() = 0;
};

class PanelBar : public CView {
public:
    // The bar's height in panel pixels; it spans the panel's width.
    static constexpr double Height = 32;

    enum class Control : std::size_t {
        Previous,
        Next,
        Preset,
        Menu,
        Cabinet,
        Oversample,
        SlotA,
        SlotB,
        Copy,
        Size,
        Count,
    };

    // The model is not owned; the window opens menus through the two
    // functions, with the point (panel pixels) below the button.
    PanelBar(double width, PanelBarModel& model, std::function<void(const CPoint&)> openMenu,
             std::function<void(const CPoint&)> openSizeMenu);
    ~PanelBar() override;

    // The size the size button shows, in percent.
    void setSizePercent(long percent);
    // What a click or key asked for, taken once; empty when nothing was.
    std::function<void()> takeAction();

    // Where a control sits, in panel pixels; for Oversample, option's segment.
    CRect controlBox(Control control, std::size_t option = 0) const;
    // The control with the keyboard focus; Count for none.
    Control focused() const { return focus; }
    PanelBarModel& getModel() const { return model; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) override;
    std::int32_t onKeyDown(CKeyCode& key) override;
    std::int32_t onKeyUp(CKeyCode& key) override;

private:
    // Asks for what the control does (for Oversample, choosing option).
    void use(Control control, std::size_t option);
    // Up (-1) or Down (+1) on the focused control.
    void step(int direction);
    void drawButton(CDrawContext& context, Control control, const std::string& label, bool lit);

    PanelBarModel& model;
    std::function<void(const CPoint&)> openMenu;
    std::function<void(const CPoint&)> openSizeMenu;
    std::function<void()> action;
    Control focus = Control::Count;
    long sizePercent = 100;
    CFontDesc* font;
};
