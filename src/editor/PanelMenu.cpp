// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelMenu.h"

#include "editor/PopupStyle.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CKeyCode.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The width of one column; a menu with several columns is a multiple of it.
constexpr double kWidth = 180;
constexpr double kRowHeight = 20;
constexpr double kPadding = 4;
constexpr double kTextInset = 22;  // room for the check mark
constexpr double kCheckMarkSize = 16;
constexpr const char* kCheckMark = "\xE2\x97\x8F";  // U+25CF BLACK CIRCLE
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kCarriageReturn = '\r';
constexpr std::int32_t kLineFeed = '\n';

constexpr CColor kHighlight{80, 110, 170, 255};

}  // namespace

PanelMenu::PanelMenu(const CRect& frameSize) : PanelPopup(frameSize) {}

PanelMenu::~PanelMenu() = default;

// Flattens the sections into rows, each with a column and a line, then sizes and places the box.
// Rows hold indices into sections, so the two must be replaced together.
void PanelMenu::open(const CPoint& where, std::vector<PanelMenuSection> newSections) {
    sections = std::move(newSections);
    rows.clear();
    // A panel 300 high gives (300 - 8) / 20 = 14.6, so 14 lines. At least one is kept for a very
    // low panel.
    const auto linesPerColumn =
        static_cast<std::size_t>(std::max(1.0, std::floor((frameSize.height() - 2 * kPadding) / kRowHeight)));
    std::size_t column = 0, line = 0, lines = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const std::size_t sectionLines = sections[s].items.size() + (sections[s].title.empty() ? 0 : 1);
        // A section moves to the next column whole: with 14 lines, 10 taken and 5 to come, it
        // starts a new one. The line > 0 test stops a section too long for any column from leaving
        // an empty one behind; it is not split.
        if (line > 0 && line + sectionLines > linesPerColumn) {
            ++column;
            line = 0;
        }
        if (!sections[s].title.empty()) rows.push_back({s, kTitleRow, column, line++});
        for (std::size_t i = 0; i < sections[s].items.size(); ++i) rows.push_back({s, i, column, line++});
        // The tallest column decides the height of the box.
        lines = std::max(lines, line);
    }
    std::size_t first = 0;
    while (first < rows.size() && !pickable(first)) ++first;
    // With nothing to pick, the menu is not opened. The loop in moveHighlight relies on a pickable
    // row to stop at.
    if (first == rows.size()) return;
    highlightedRow = first;
    const double width = static_cast<double>(column + 1) * kWidth;
    const double height = static_cast<double>(lines) * kRowHeight + 2 * kPadding;
    // On a panel from 0 to 700, a menu 360 wide asked for at 500 moves to 340. The inner max keeps
    // the upper bound from falling below the lower, which std::clamp requires; a menu wider than
    // the panel starts at its left edge.
    const double left = std::clamp(where.x, frameSize.left, std::max(frameSize.left, frameSize.right - width));
    const double top = std::clamp(where.y, frameSize.top, std::max(frameSize.top, frameSize.bottom - height));
    // Drops an earlier pick that nobody has taken yet.
    picked = nullptr;
    cover(CRect(left, top, left + width, top + height));
}

// Leaves picked alone, so that a pick outlasts the closing it causes.
void PanelMenu::close() {
    if (!isOpen()) return;
    uncover();
}

std::function<void()> PanelMenu::takePicked() { return std::exchange(picked, nullptr); }

CRect PanelMenu::rowBox(std::size_t row) const {
    const double top = box.top + kPadding + static_cast<double>(rows[row].line) * kRowHeight;
    const double left = box.left + static_cast<double>(rows[row].column) * kWidth;
    return CRect(left + 1, top, left + kWidth - 1, top + kRowHeight);
}

// Gives a default rectangle when no row matches.
CRect PanelMenu::itemBox(std::size_t section, std::size_t item) const {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].section == section && rows[row].item == item) return rowBox(row);
    }
    return CRect();
}

bool PanelMenu::pickable(std::size_t row) const {
    // The title test must come first: kTitleRow is not a valid index into items.
    return rows[row].item != kTitleRow && sections[rows[row].section].items[rows[row].item].enabled;
}

bool PanelMenu::highlighted(std::size_t& section, std::size_t& item) const {
    // While the menu is closed, section and item are left untouched.
    if (!isOpen()) return false;
    section = rows[highlightedRow].section;
    item = rows[highlightedRow].item;
    return true;
}

bool PanelMenu::itemRowAt(const CPoint& where, std::size_t& row) const {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (pickable(r) && rowBox(r).pointInside(where)) {
            row = r;
            return true;
        }
    }
    return false;
}

void PanelMenu::highlight(std::size_t row) {
    // Mouse moves within one row end here without a repaint.
    if (row == highlightedRow) return;
    highlightedRow = row;
    invalidRect(box);
}

void PanelMenu::moveHighlight(int step) {
    const auto count = static_cast<std::ptrdiff_t>(rows.size());
    std::ptrdiff_t row = static_cast<std::ptrdiff_t>(highlightedRow);
    do {
        // Adding count keeps the signed sum from going negative: in 5 rows, one step up from 0
        // gives (0 - 1 + 5) % 5 = 4. Titles and disabled items are stepped over, and a sole
        // pickable row leads back to itself.
        row = (row + step + count) % count;
    } while (!pickable(static_cast<std::size_t>(row)));
    highlight(static_cast<std::size_t>(row));
}

void PanelMenu::pick(std::size_t row) {
    const Row chosen = rows[row];
    // The action is stored, not run. An item without one leaves picked empty, so picking it merely
    // closes the menu.
    picked = sections[chosen.section].items[chosen.item].action;
    close();
}

void PanelMenu::draw(CDrawContext* context) {
    if (!isOpen()) return;
    // The context's origin is this view's, which covers the whole panel.
    popup::DrawBox(context, box, font);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const CRect area = rowBox(row);
        const bool title = rows[row].item == kTitleRow;
        const PanelMenuSection& section = sections[rows[row].section];
        // The first line of a column gets no rule. A line above 0 also means that there is a row
        // before this one, so row - 1 is a valid index.
        if (rows[row].line > 0 && rows[row].section != rows[row - 1].section) {
            // A rule between sections.
            context->setFrameColor(popup::Title);
            context->moveTo(CPoint(area.left + kPadding, area.top));
            context->lineTo(CPoint(area.right - kPadding, area.top));
        }
        // Filled before the label is drawn, which would otherwise be covered.
        if (!title && row == highlightedRow) {
            context->setFillColor(kHighlight);
            context->drawRect(area, kDrawFilled);
        }
        context->setFontColor(title || !pickable(row) ? popup::Title : popup::Text);
        const std::string& label = title ? section.title : section.items[rows[row].item].label;
        const double inset = title ? kPadding + 2 : kTextInset;
        context->drawString(label, CRect(area.left + inset, area.top, area.right - kPadding, area.bottom), kLeftText,
                            true);
        if (!title && section.items[rows[row].item].checked) {
            // A round mark before the current choice, drawn as a glyph: text
            // is smoothed by every back-end, where a filled ellipse is not
            // (GDI+ under Wine draws it with jagged edges).
            context->setFont(font, kCheckMarkSize, kNormalFace);
            context->drawString(kCheckMark, CRect(area.left + 2, area.top, area.left + kTextInset - 1, area.bottom),
                                kCenterText, true);
            // The next row's label is drawn in the context's current font, so the label size has
            // to be put back.
            context->setFont(font, popup::FontSize, kNormalFace);
        }
    }
}

CMouseEventResult PanelMenu::onMouseDown(CPoint& where, const std::int32_t& buttons) {
    if (!isOpen()) return kMouseEventNotHandled;
    std::size_t row = 0;
    // A right click closes the menu it opened, wherever it lands; only a
    // left click picks.
    if ((buttons & kLButton) == 0) {
        close();
    } else if (itemRowAt(where, row)) {
        pick(row);
    } else if (!box.pointInside(where)) {
        // A press inside the box on a title or a disabled item reaches neither this branch nor the
        // one above, and the menu stays open.
        close();
    }
    return kMouseEventHandled;
}

CMouseEventResult PanelMenu::onMouseMoved(CPoint& where, const std::int32_t&) {
    std::size_t row = 0;
    // Over titles, disabled items and outside the box the last highlight stays, so Enter still has
    // a row to pick.
    if (isOpen() && itemRowAt(where, row)) highlight(row);
    return kMouseEventHandled;
}

std::int32_t PanelMenu::onKeyDown(CKeyCode& key) {
    if (!isOpen()) return kKeyNotUsed;
    if (key.virt == kVirtualKeyUp) {
        moveHighlight(-1);
    } else if (key.virt == kVirtualKeyDown) {
        moveHighlight(1);
    } else if (key.virt == kVirtualKeyReturn || key.character == kCarriageReturn || key.character == kLineFeed) {
        // No check is needed here: open, itemRowAt and moveHighlight supply only pickable rows for
        // the highlight.
        pick(highlightedRow);
    } else if (key.virt == kVirtualKeyEscape || key.character == kEscape) {
        close();
    }
    // Keys go to the menu alone while it is open.
    return kKeyUsed;
}
