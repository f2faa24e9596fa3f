// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text the user types on the panel (a preset's name), drawn by the
// kit the same way on every platform. While open it covers the whole frame
// and takes every key: characters are typed, Backspace takes the last one
// back, Enter offers the text, Escape (or a click outside its box) closes it
// unchanged. The offered text is handed over at the editor's next idle,
// outside the key event; an answer with a reason (a refused name) is shown
// under the text and the field stays open for another try.
#pragma once

#include "editor/PanelPopup.h"

#include <functional>
#include <string>

class PanelTextField : public PanelPopup {
public:
    // Takes the text; empty when it is accepted (the field closes), otherwise
    // why not, as a sentence for the user.
    using Offer = std::function<std::string(const std::string& text)>;

    // Closed until opened; frameSize is the whole panel.
    explicit PanelTextField(const CRect& frameSize);
    ~PanelTextField() override;

    void open(std::string title, std::string text, Offer offer);
    void close();
    const std::string& text() const { return typed; }
    const std::string& message() const { return refusal; }
    // Hands an offered text over (from the editor's idle).
    void deliverOffer();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;
    std::int32_t onKeyDown(CKeyCode& key) override;

private:
    void changed() { invalidRect(box); }

    bool offered = false;
    std::string title;
    std::string typed;
    std::string refusal;
    Offer offer;
};
