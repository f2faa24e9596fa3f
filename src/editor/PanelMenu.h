// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's own menu, drawn by the kit on the panel the same way on every
// platform: sections of items, each item with a callback. While open it
// covers the whole frame, so that a click outside its box closes it (a right
// click closes it anywhere; only a left click picks); the
// arrow keys move the highlight, Enter picks, Escape closes. It never waits:
// opening, picking and closing all return at once, and the picked item's
// callback runs at the editor's next idle, outside the event that picked it.
#pragma once

#include "editor/PanelPopup.h"

#include <functional>
#include <string>
#include <vector>

struct PanelMenuItem {
    std::string label;
    bool checked = false;
    std::function<void()> action;
    // A disabled item is drawn greyed and cannot be highlighted or picked
    // (an action the system cannot offer, and the line that says why).
    bool enabled = true;
};

struct PanelMenuSection {
    std::string title;  // empty: the section shows no title row
    std::vector<PanelMenuItem> items;
};

class PanelMenu : public PanelPopup {
public:
    // Closed until opened; frameSize is the whole panel.
    explicit PanelMenu(const CRect& frameSize);
    ~PanelMenu() override;

    // Opens the menu with its top left corner at where (moved to fit the
    // panel), the first item highlighted.
    void open(const CPoint& where, std::vector<PanelMenuSection> sections);
    void close();
    // The picked item's callback, taken once; empty when nothing was picked.
    std::function<void()> takePicked();

    // The box of the row of an item, in panel pixels, for tests and drawing.
    CRect itemBox(std::size_t section, std::size_t item) const;
    // The highlighted item, as section and item numbers; false for none.
    bool highlighted(std::size_t& section, std::size_t& item) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons) override;
    std::int32_t onKeyDown(CKeyCode& key) override;

private:
    struct Row {
        std::size_t section;
        std::size_t item;  // kTitleRow for a section's title
        // Where the row sits: a section that would run past the panel's
        // bottom starts a column of its own to the right.
        std::size_t column = 0;
        std::size_t line = 0;
    };
    static constexpr std::size_t kTitleRow = static_cast<std::size_t>(-1);

    CRect rowBox(std::size_t row) const;
    // Whether the row is an item that can be highlighted and picked.
    bool pickable(std::size_t row) const;
    // The row of a pickable item under the point; false over titles,
    // disabled items and outside.
    bool itemRowAt(const CPoint& where, std::size_t& row) const;
    void highlight(std::size_t row);
    // Moves the highlight by step items, wrapping around.
    void moveHighlight(int step);
    void pick(std::size_t row);

    std::vector<PanelMenuSection> sections;
    std::vector<Row> rows;
    std::size_t highlightedRow = 0;
    std::function<void()> picked;
};
