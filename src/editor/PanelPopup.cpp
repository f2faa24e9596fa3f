// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelPopup.h"

#include "platform/kit/CFontDesc.h"

// Keeps a pop-up's open state, its box and its view size in step: cover sets all three and uncover
// resets them, so a derived class that needs box must use it before calling uncover.
PanelPopup::PanelPopup(const CRect& frameSize)
    : CView(CRect()), frameSize(frameSize), font(new CFontDesc("Liberation Sans")) {}

PanelPopup::~PanelPopup() { font->forget(); }

void PanelPopup::cover(const CRect& newBox) {
    box = newBox;
    opened = true;
    setViewSize(frameSize);
}

void PanelPopup::uncover() {
    opened = false;
    box = CRect();
    setViewSize(CRect());
}

CMouseEventResult PanelPopup::onMouseMoved(CPoint&, const std::int32_t&) { return kMouseEventHandled; }

CMouseEventResult PanelPopup::onMouseUp(CPoint&, const std::int32_t&) { return kMouseEventHandled; }

// Unlike the two mouse answers above, this one and onKeyUp follow opened.
bool PanelPopup::onWheel(const CPoint&, const float&, const std::int32_t&) { return opened; }

std::int32_t PanelPopup::onKeyUp(CKeyCode&) { return opened ? kKeyUsed : kKeyNotUsed; }
