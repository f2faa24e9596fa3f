// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelTextField.h"

#include "editor/PopupStyle.h"

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CKeyCode.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Edits one line of text and passes it to a callback in two steps. onKeyDown changes typed, and on
// Enter only sets offered; a later deliverOffer calls the taker given to open. An empty answer
// closes the field, while any other is kept in refusal, which draw shows in place of the hint
// until the next edit or open. Changes to what is shown go through changed, which marks box and so
// has to run while box is set.
constexpr double kWidth = 340;
constexpr double kHeight = 92;
constexpr double kPadding = 10;
constexpr double kLineHeight = 22;
// A name longer than this is refused by its taker anyway.
constexpr std::size_t kLongestText = 128;
constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kCarriageReturn = '\r';
constexpr std::int32_t kLineFeed = '\n';

constexpr CColor kFieldBackground{20, 20, 22, 255};
constexpr CColor kRefusal{240, 120, 100, 255};

// The character as UTF-8; empty for what is no printable character.
std::string Utf8Of(std::int32_t character) {
    // As unsigned, a negative value lands above 0x10ffff, so the one upper bound below refuses it
    // too.
    const auto c = static_cast<std::uint32_t>(character);
    // Refuses control characters, zero among them, and the surrogate range, which has no valid
    // UTF-8 form.
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || (c >= 0xd800 && c < 0xe000) || c > 0x10ffff) return {};
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
        bytes += static_cast<char>(0xc0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xe0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    }
    return bytes;
}

// Takes the last character (not the last byte) back.
void EraseLastCharacter(std::string& text) {
    // Bytes of the form 10xxxxxx continue a character, so popping goes on until a first byte has
    // gone: 0xc3 0xa9 loses both. Empty text stays empty.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xc0) != 0x80) break;
    }
}

// What of the text fits in width, caret included: all of it, or its end after
// an ellipsis, so that the end being typed at stays in view.
std::string VisibleEnd(CDrawContext& context, const std::string& text, double width) {
    std::string shown = text + "|";
    if (context.getStringWidth(shown) <= width) return shown;
    std::size_t start = 0;
    // Drops one character from the front per round and measures again. If nothing fits, the
    // ellipsis and the caret alone are returned, even when they are wider than width.
    while (start < text.size()) {
        // The next character's first byte.
        do ++start;
        while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80);
        shown = "\u2026" + text.substr(start) + "|";
        if (context.getStringWidth(shown) <= width) break;
    }
    return shown;
}

}  // namespace

PanelTextField::PanelTextField(const CRect& frameSize) : PanelPopup(frameSize) {}

PanelTextField::~PanelTextField() = default;

void PanelTextField::open(std::string newTitle, std::string text, Offer newOffer) {
    title = std::move(newTitle);
    typed = std::move(text);
    refusal.clear();
    offer = std::move(newOffer);
    // An Enter still waiting from an earlier opening must not hand the new text over.
    offered = false;
    const double left = frameSize.left + std::max(0.0, (frameSize.width() - kWidth) / 2);
    const double top = frameSize.top + std::max(0.0, (frameSize.height() - kHeight) / 2);
    cover(CRect(left, top, left + std::min(kWidth, frameSize.width()), top + std::min(kHeight, frameSize.height())));
    changed();
}

void PanelTextField::close() {
    if (!isOpen()) return;
    // Comes before uncover, while box still holds the area to repaint.
    changed();
    // Escape after Enter, but before the next idle, thus cancels the offer.
    offered = false;
    offer = nullptr;
    uncover();
}

void PanelTextField::deliverOffer() {
    if (!isOpen() || !offered) return;
    // Cleared before the call, so that one Enter gives one call. The copy below keeps the callable
    // alive when the taker closes or reopens the field, since both replace offer.
    offered = false;
    // The taker may open the field again (or another view); what it answers
    // is about this text.
    const Offer taker = offer;
    // Without a taker the answer is empty, which counts as accepted and closes the field.
    std::string problem = taker ? taker(typed) : std::string();
    // The taker may have closed the field itself; its answer then has nowhere to show.
    if (!isOpen()) return;
    if (problem.empty()) {
        close();
    } else {
        refusal = std::move(problem);
        changed();
    }
}

void PanelTextField::draw(CDrawContext* context) {
    if (!isOpen()) return;
    popup::DrawBox(context, box, font);
    const double left = box.left + kPadding, right = box.right - kPadding;
    double top = box.top + kPadding / 2;
    context->setFontColor(popup::Title);
    context->drawString(title, CRect(left, top, right, top + kLineHeight), kLeftText, true);
    top += kLineHeight;
    const CRect field(left, top, right, top + kLineHeight);
    context->setFillColor(kFieldBackground);
    context->drawRect(field, kDrawFilledAndStroked);
    context->setFontColor(popup::Text);
    // The caret after the text, where the next character goes.
    const CRect inside(field.left + 4, field.top, field.right - 4, field.bottom);
    context->drawString(VisibleEnd(*context, typed, inside.width()), inside, kLeftText, true);
    top += kLineHeight + 2;
    context->setFontColor(refusal.empty() ? popup::Title : kRefusal);
    const std::string hint = refusal.empty() ? std::string("Enter to save, Escape to cancel") : refusal;
    context->drawString(hint, CRect(left, top, right, top + kLineHeight), kLeftText, true);
}

CMouseEventResult PanelTextField::onMouseDown(CPoint& where, const std::int32_t&) {
    if (!isOpen()) return kMouseEventNotHandled;
    // A press inside the box changes nothing but is still reported as handled.
    if (!box.pointInside(where)) close();
    return kMouseEventHandled;
}

std::int32_t PanelTextField::onKeyDown(CKeyCode& key) {
    if (!isOpen()) return kKeyNotUsed;
    // Enter may arrive as a virtual key or as a character, so both are checked; the same goes for
    // Escape below.
    if (key.virt == kVirtualKeyReturn || key.character == kCarriageReturn || key.character == kLineFeed) {
        // The field stays open and editable until the idle, and deliverOffer reads typed only
        // then, so keys pressed in between are part of what is offered.
        offered = true;
    } else if (key.virt == kVirtualKeyEscape || key.character == kEscape) {
        close();
    } else if (key.character == kBackspace) {
        EraseLastCharacter(typed);
        // The refusal was about the text before this edit.
        refusal.clear();
        changed();
    } else if (const std::string character = Utf8Of(key.character);
               !character.empty() && (key.modifier & kModifierControl) == 0 && typed.size() < kLongestText) {
        // The limit counts bytes and is tested before appending: at 127 bytes a two-byte character
        // still goes in and makes 129, after which typing adds nothing.
        typed += character;
        refusal.clear();
        changed();
    }
    // Keys go to the field alone while it is open.
    return kKeyUsed;
}
