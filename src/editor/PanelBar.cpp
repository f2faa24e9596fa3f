// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelBar.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CColor.h"
#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"

#include <utility>

namespace {

// The key handlers return one of these two values: the first for a key the bar keeps, the second
// for one it declines.
constexpr std::int32_t kKeyUsed = 1;
constexpr std::int32_t kKeyNotUsed = -1;
// Compared with key.character in onKeyDown. Enter and Escape are also tested there as virtual
// keys, so either form of the event works; Tab and Space are recognised by character alone.
constexpr std::int32_t kTab = '\t';
constexpr std::int32_t kSpace = ' ';
constexpr std::int32_t kCarriageReturn = '\r';
constexpr std::int32_t kLineFeed = '\n';
constexpr std::int32_t kEscape = 27;

// Controls span rows 5 to 27 of the 32, which leaves room for the focus ring one pixel outside
// them and for the rule in the last row.
constexpr double kTop = 5;
constexpr double kBottom = PanelBar::Height - 5;
constexpr double kFontSize = 12;
constexpr double kSmallFontSize = 10;
constexpr double kOversampleLabelLeft = 364;
constexpr double kOversampleLeft = 442;
// Four segments end at 442 + 4 * 26 = 546, just short of SlotA at 552. A fifth would reach 572 and
// lie over SlotA, so a longer list of options needs the edges in kEdges moved as well.
constexpr double kSegmentWidth = 26;

constexpr CColor kBackground{28, 26, 25, 255};
constexpr CColor kRule{90, 84, 76, 255};
constexpr CColor kButton{54, 50, 47, 255};
constexpr CColor kButtonEdge{110, 102, 92, 255};
constexpr CColor kLit{196, 150, 72, 255};
constexpr CColor kText{235, 230, 220, 255};
constexpr CColor kDarkText{28, 26, 25, 255};
constexpr CColor kDim{160, 150, 138, 255};
constexpr CColor kFocus{120, 160, 230, 255};

using Control = PanelBar::Control;

// The text, cut at its end with an ellipsis where it is wider than width in
// the context's font (a user's file may have a long name).
std::string Elided(CDrawContext& context, std::string text, double width) {
    // Text that fits comes back unchanged. The answer depends on the font set in the context, so
    // the caller must select the font it will draw with first.
    if (context.getStringWidth(text) <= width) return text;
    while (!text.empty()) {
        // Whole characters only: continuation bytes go with their lead.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80) text.pop_back();
        // With "Aé" (41 C3 A9) the loop above drops A9 and this drops C3, leaving "A". The test
        // keeps pop_back off an empty string.
        if (!text.empty()) text.pop_back();
        // The ellipsis is measured together with the text because it takes up room too.
        if (context.getStringWidth(text + "\xE2\x80\xA6") <= width) break;
    }
    // If nothing fits, the text ends up empty and the ellipsis is returned alone, even where it is
    // itself wider than width.
    return text + "\xE2\x80\xA6";
}

// Left and right edge of each control but Oversample's segments, in the
// order of Control.
constexpr double kEdges[][2] = {
    {8, 32},     // Previous
    {34, 58},    // Next
    {64, 184},   // Preset
    {190, 234},  // Menu
    {240, 362},  // Cabinet
    {kOversampleLeft, kOversampleLeft + 4 * kSegmentWidth},
    {552, 574},  // SlotA
    {574, 596},  // SlotB
    {602, 646},  // Copy
    {652, 696},  // Size
};

}  // namespace

// The model is held by reference and must outlive the bar. The font description made here belongs
// to the bar until the destructor.
PanelBar::PanelBar(double width, PanelBarModel& model, std::function<void(const CPoint&)> openMenu,
                   std::function<void(const CPoint&)> openSizeMenu)
    : CView(CRect(0, 0, width, Height)),
      model(model),
      openMenu(std::move(openMenu)),
      openSizeMenu(std::move(openSizeMenu)),
      font(new CFontDesc("Liberation Sans")) {}

// The description is reference counted, so the bar gives up its own reference instead of deleting
// it.
PanelBar::~PanelBar() { font->forget(); }

void PanelBar::setSizePercent(long percent) {
    if (percent == sizePercent) return;
    sizePercent = percent;
    invalid();
}

// The member is emptied before the caller runs the function, so a request runs at most once and
// anything asked for meanwhile is not wiped out. The function captures this, so it must run while
// the bar exists.
std::function<void()> PanelBar::takeAction() { return std::exchange(action, nullptr); }

CRect PanelBar::controlBox(Control control, std::size_t option) const {
    // Count is one past the last row of kEdges and must not be used as an index.
    if (control == Control::Count) return CRect();
    if (control == Control::Oversample) {
        // Option 2, for example, spans 442 + 2 * 26 = 494 to 520. The option is not checked
        // against the number of names.
        const double left = kOversampleLeft + static_cast<double>(option) * kSegmentWidth;
        return CRect(left, kTop, left + kSegmentWidth, kBottom);
    }
    const auto* edges = kEdges[static_cast<std::size_t>(control)];
    return CRect(edges[0], kTop, edges[1], kBottom);
}

// Only records the request in action, which holds a single one: a second request before takeAction
// replaces the first.
void PanelBar::use(Control control, std::size_t option) {
    // The point where a menu should open: the control's left edge at the bar's lower edge, so
    // (190, 32) for Menu and (652, 32) for Size.
    const CPoint below(controlBox(control).left, Height);
    switch (control) {
    case Control::Previous:
    case Control::Next: {
        const int direction = control == Control::Previous ? -1 : 1;
        action = [this, direction] { model.StepPreset(direction); };
        break;
    }
    // Both open the same menu, each below its own button.
    case Control::Preset:
    case Control::Menu:
        action = [this, below] { openMenu(below); };
        break;
    case Control::Cabinet:
        action = [this] { model.ToggleCabinet(); };
        break;
    case Control::Oversample:
        action = [this, option] { model.SetOversample(option); };
        break;
    case Control::SlotA:
    case Control::SlotB: {
        const std::size_t slot = control == Control::SlotA ? 0 : 1;
        // The slot is compared when the action runs, not at the click. SwitchSlot goes to the
        // other slot whichever is current, so without this test a click on the lit slot would
        // leave it.
        action = [this, slot] {
            if (model.Slot() != slot) model.SwitchSlot();
        };
        break;
    }
    case Control::Copy:
        action = [this] { model.CopySlot(); };
        break;
    case Control::Size:
        action = [this, below] { openSizeMenu(below); };
        break;
    case Control::Count:
        break;
    }
    invalid();
}

void PanelBar::step(int direction) {
    if (focus == Control::Oversample) {
        const std::size_t options = model.OversampleNames().size();
        // Counts from the model's present choice, not from a request still waiting in action.
        const std::size_t current = model.Oversample();
        if (direction < 0 && current > 0) use(Control::Oversample, current - 1);
        // Stops at both ends, unlike Enter, which wraps. Written as current + 1 < options because
        // options - 1 would wrap to a huge number for an empty list.
        if (direction > 0 && current + 1 < options) use(Control::Oversample, current + 1);
    } else if (focus == Control::Preset) {
        use(direction < 0 ? Control::Previous : Control::Next, 0);
    } else if (focus == Control::SlotA || focus == Control::SlotB) {
        // Up means A and Down means B, whichever of the two has the focus; the focus itself stays
        // put.
        use(direction < 0 ? Control::SlotA : Control::SlotB, 0);
    }
}

// Uses whatever font the context has, so callers set it first. The fill, frame and font colours
// are left changed.
void PanelBar::drawButton(CDrawContext& context, Control control, const std::string& label, bool lit) {
    const CRect box = controlBox(control);
    context.setFillColor(lit ? kLit : kButton);
    context.setFrameColor(kButtonEdge);
    context.drawRect(box, kDrawFilledAndStroked);
    context.setFontColor(lit ? kDarkText : kText);
    context.drawString(label, box, kCenterText, true);
}

// Context settings carry over from one step to the next, so moving a block means checking which
// font, colour, line width and mode it relied on.
void PanelBar::draw(CDrawContext* context) {
    CDrawContext& c = *context;
    const CRect bounds(0, 0, getViewSize().width(), Height);
    c.setDrawMode(kAliasing);
    c.setLineWidth(1);
    c.setFillColor(kBackground);
    c.drawRect(bounds, kDrawFilled);
    // The rule along the bottom as a filled row: a line could spill into
    // the panel's first row on back-ends that centre lines differently.
    c.setFillColor(kRule);
    c.drawRect(CRect(0, Height - 1, bounds.right, Height), kDrawFilled);

    c.setFont(font, kFontSize, kBoldFace);
    for (const Control arrow : {Control::Previous, Control::Next}) {
        drawButton(c, arrow, "", false);
        const CRect box = controlBox(arrow);
        const double middle = (box.left + box.right) / 2;
        const double centre = (box.top + box.bottom) / 2;
        // The sign of lean turns the arrow. Previous, with its middle at (20, 16), runs (23, 10),
        // (17, 16), (23, 22) and points left; Next mirrors it.
        const double lean = arrow == Control::Previous ? 3 : -3;
        c.setDrawMode(kAntiAliasing);
        c.setLineWidth(2);
        c.setFrameColor(kText);
        c.moveTo(CPoint(middle + lean, centre - 6));
        c.lineTo(CPoint(middle - lean, centre));
        c.lineTo(CPoint(middle + lean, centre + 6));
        // Smoothing and the wide line are for the slanted strokes only; the boxes drawn next need
        // the thin, unsmoothed setting back.
        c.setLineWidth(1);
        c.setDrawMode(kAliasing);
    }

    const CRect name = controlBox(Control::Preset);
    c.setFillColor(kDarkText);
    c.setFrameColor(kButtonEdge);
    c.drawRect(name, kDrawFilledAndStroked);
    const std::string preset = model.PresetName();
    // The model is asked about changes only when there is a preset, so "No preset" never gets a
    // mark.
    const bool modified = !preset.empty() && model.PresetModified();
    c.setFontColor(preset.empty() ? kDim : kText);
    // Must come before the name is measured below, since Elided and the mark's width use the
    // current font.
    c.setFont(font, kFontSize, kNormalFace);
    // A long name keeps its mark: the name is cut, not the " *".
    const std::string mark = modified ? " *" : "";
    // The 12 is the 8 pixels of inset on the left plus the 4 on the right used below: a box 120
    // wide leaves 108 for the name and its mark.
    const std::string shown =
        preset.empty() ? "No preset" : Elided(c, preset, name.width() - 12 - c.getStringWidth(mark)) + mark;
    c.drawString(shown, CRect(name.left + 8, name.top, name.right - 4, name.bottom), kLeftText, true);

    drawButton(c, Control::Menu, "Menu", false);

    const bool cabinetOn = model.CabinetOn();
    c.setFont(font, kSmallFontSize, kNormalFace);
    // The 6 keeps at least 3 pixels free on each side of the centred label.
    drawButton(c, Control::Cabinet, Elided(c, "CAB " + model.CabinetName(), controlBox(Control::Cabinet).width() - 6),
               cabinetOn);

    c.setFont(font, kSmallFontSize, kBoldFace);
    c.setFontColor(kDim);
    c.drawString("OVERSAMPLE", CRect(kOversampleLabelLeft, kTop, kOversampleLeft - 4, kBottom), kRightText, true);
    const std::vector<std::string> options = model.OversampleNames();
    const std::size_t chosen = model.Oversample();
    c.setFont(font, kFontSize, kNormalFace);
    // Drawn here and not by drawButton, which knows only a control's first box.
    for (std::size_t option = 0; option < options.size(); ++option) {
        const CRect segment = controlBox(Control::Oversample, option);
        c.setFillColor(option == chosen ? kLit : kButton);
        c.setFrameColor(kButtonEdge);
        c.drawRect(segment, kDrawFilledAndStroked);
        c.setFontColor(option == chosen ? kDarkText : kText);
        c.drawString(options[option], segment, kCenterText, true);
    }

    const std::size_t slot = model.Slot();
    c.setFont(font, kFontSize, kBoldFace);
    drawButton(c, Control::SlotA, "A", slot == 0);
    drawButton(c, Control::SlotB, "B", slot == 1);
    c.setFont(font, kSmallFontSize, kNormalFace);
    // The arrow leads from the current slot to the other one. The literals are split because A and
    // B are hex digits and would otherwise be read as part of the \x92 escape.
    drawButton(c, Control::Copy,
               slot == 0 ? "A\xE2\x86\x92"
                           "B"
                         : "B\xE2\x86\x92"
                           "A",
               false);
    c.setFont(font, kFontSize, kNormalFace);
    drawButton(c, Control::Size, std::to_string(sizePercent) + " %", false);

    // Drawn last, one pixel outside the control, so that no neighbour paints over it. For
    // Oversample it surrounds the chosen segment, not the whole row.
    if (focus != Control::Count) {
        const CRect box = focus == Control::Oversample ? controlBox(Control::Oversample, chosen) : controlBox(focus);
        c.setFrameColor(kFocus);
        c.setLineWidth(2);
        c.drawRect(CRect(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1), kDrawStroked);
        c.setLineWidth(1);
    }
}

CMouseEventResult PanelBar::onMouseDown(CPoint& where, const std::int32_t& buttons) {
    const bool left = (buttons & kLButton) != 0;
    // True only when the right button is down without the left or middle one. With left and right
    // together the press counts as a left click.
    const bool right = (buttons & (kLButton | kMButton | kRButton)) == kRButton;
    if (right) {
        // A right click anywhere on the bar opens the panel's menu, as on the panel.
        action = [this, where] { openMenu(where); };
        return kMouseEventHandled;
    }
    if (!left) return kMouseEventHandled;
    // Segments are tested one by one first; the loop below skips Oversample because controlBox
    // without an option gives just its first segment.
    for (std::size_t option = 0; option < model.OversampleNames().size(); ++option) {
        if (controlBox(Control::Oversample, option).pointInside(where)) {
            use(Control::Oversample, option);
            return kMouseEventHandled;
        }
    }
    for (std::size_t c = 0; c < static_cast<std::size_t>(Control::Count); ++c) {
        const auto control = static_cast<Control>(c);
        if (control != Control::Oversample && controlBox(control).pointInside(where)) {
            use(control, 0);
            break;
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult PanelBar::onMouseUp(CPoint&, const std::int32_t&) { return kMouseEventHandled; }

CMouseEventResult PanelBar::onMouseMoved(CPoint&, const std::int32_t&) { return kMouseEventHandled; }

bool PanelBar::onWheel(const CPoint&, const float&, const std::int32_t&) { return true; }

std::int32_t PanelBar::onKeyDown(CKeyCode& key) {
    const auto count = static_cast<std::size_t>(Control::Count);
    // Tab comes before the focus test because it is how the bar gets the focus in the first place.
    if (key.character == kTab) {
        const bool back = (key.modifier & kModifierShift) != 0;
        const auto current = static_cast<std::size_t>(focus);
        std::size_t next = 0;
        // Without a focus, Tab enters at the first control and Shift+Tab at the last. Adding count
        // before subtracting keeps the unsigned value from going below zero: from 0 backwards, (0
        // + 10 - 1) % 10 = 9.
        if (focus == Control::Count)
            next = back ? count - 1 : 0;
        else
            next = back ? (current + count - 1) % count : (current + 1) % count;
        focus = static_cast<Control>(next);
        invalid();
        return kKeyUsed;
    }
    if (focus == Control::Count) return kKeyNotUsed;
    // Escape gives up the focus and is kept; pressed again, it is declined by the test above.
    if (key.virt == kVirtualKeyEscape || key.character == kEscape) {
        focus = Control::Count;
        invalid();
    } else if (key.virt == kVirtualKeyReturn || key.character == kCarriageReturn || key.character == kLineFeed ||
               key.character == kSpace) {
        if (focus == Control::Oversample) {
            const std::size_t options = model.OversampleNames().size();
            // Wraps, so option 3 of 4 goes on to 0. The test avoids a remainder by zero when there
            // are no options.
            if (options > 0) use(Control::Oversample, (model.Oversample() + 1) % options);
        } else {
            use(focus, 0);
        }
    } else if (key.virt == kVirtualKeyUp || key.virt == kVirtualKeyDown) {
        // The arrows count as used even on controls where step does nothing.
        step(key.virt == kVirtualKeyUp ? -1 : 1);
    } else {
        return kKeyNotUsed;
    }
    return kKeyUsed;
}

// Judged by the focus after the key went down, so the release of an Escape that dropped the focus
// is declined.
std::int32_t PanelBar::onKeyUp(CKeyCode&) { return focus == Control::Count ? kKeyNotUsed : kKeyUsed; }
