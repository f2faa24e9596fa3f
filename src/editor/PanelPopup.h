// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel's pop-ups (the menu, the text field, the message) share:
// closed, a pop-up takes no room and no event; open, it covers the whole
// frame, so that every click, move, wheel turn and key reaches it and nothing
// under it, while it draws only in its box. Each pop-up decides what a press
// and a key do; a release, a move, the wheel and a key release under an open
// pop-up do nothing.
#pragma once

#include "platform/kit/CView.h"

#include <cstdint>

class CFontDesc;

class PanelPopup : public CView {
public:
    bool isOpen() const { return opened; }
    // The box it draws in, in panel pixels; empty while closed.
    const CRect& getBox() const { return box; }

    CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const std::int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) override;
    std::int32_t onKeyUp(CKeyCode& key) override;

protected:
    static constexpr std::int32_t kKeyUsed = 1;
    static constexpr std::int32_t kKeyNotUsed = -1;

    // Closed until covered; frameSize is the whole panel.
    explicit PanelPopup(const CRect& frameSize);
    ~PanelPopup() override;

    // Opens it, drawing in newBox and covering the frame.
    void cover(const CRect& newBox);
    // Closes it: no box, no room.
    void uncover();

    const CRect frameSize;
    CRect box;
    // The pop-ups' face (see PopupStyle.h).
    CFontDesc* const font;

private:
    bool opened = false;
};
