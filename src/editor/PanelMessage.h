// SPDX-License-Identifier: GPL-3.0-or-later
// A message over the panel (why a file was not loaded), drawn by the kit the
// same way on every platform in the pop-ups' style: a title and a line or
// two of text in a box. While open it covers the whole frame; a click or a
// key closes it. It only tells: nothing runs when it closes.
#pragma once

#include "editor/PanelPopup.h"

#include <string>

class PanelMessage : public PanelPopup {
public:
    // Closed until opened; frameSize is the whole panel.
    explicit PanelMessage(const CRect& frameSize);
    ~PanelMessage() override;

    // The text's lines are split at '\n'; a line too long for the box is
    // broken at a space or a slash before its end (a long path).
    void open(std::string title, std::string text);
    void close();
    const std::string& title() const { return heading; }
    const std::string& text() const { return body; }
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;
    std::int32_t onKeyDown(CKeyCode& key) override;

private:
    std::string heading;
    std::string body;
};
