// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PanelMessage.h"

#include "editor/PopupStyle.h"

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Lays a short notice out once, on opening, and afterwards only paints it. open wraps the text,
// keeps the result with its line breaks in body, sizes a centred box from the number of lines and
// hands that box to cover. draw then walks the same breaks again, so it measures nothing. A press
// or a key leads to close, which gives the room back through uncover.
constexpr double kWidth = 520;
constexpr double kPadding = 10;
constexpr double kLineHeight = 20;

// About what a line of the box holds at the pop-ups' text size; a reason
// naming a long path is broken before it, at a space or a slash.
constexpr std::size_t kWrapColumns = 74;

// Counts the pieces between breaks, not the breaks: empty text is one line and a text ending in a
// break has an empty last one, just as draw paints them.
std::size_t LineCount(const std::string& text) { return 1 + static_cast<std::size_t>(std::ranges::count(text, '\n')); }

std::string Wrapped(const std::string& text) {
    std::string wrapped;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        while (line.size() > kWrapColumns) {
            // Index 74 itself may be the break, since a space there is dropped. With no break, or
            // one only at index 0, the cut is forced: 100 letters in a row become pieces of 75 and
            // 25 bytes.
            std::size_t cut = line.find_last_of(" /", kWrapColumns);
            if (cut == std::string_view::npos || cut == 0) cut = kWrapColumns;
            // A space ends the line and goes; a slash stays with the path.
            const bool space = line[cut] == ' ';
            wrapped.append(line.substr(0, space ? cut : cut + 1));
            wrapped += '\n';
            line.remove_prefix(cut + 1);
        }
        wrapped.append(line);
        if (end < text.size()) wrapped += '\n';
        start = end + 1;
    }
    return wrapped;
}

}  // namespace

PanelMessage::PanelMessage(const CRect& frameSize) : PanelPopup(frameSize) {}

PanelMessage::~PanelMessage() = default;

void PanelMessage::open(std::string newTitle, std::string newText) {
    heading = std::move(newTitle);
    body = Wrapped(newText);
    // The title, the lines and the hint how to close it.
    const double height = kPadding + static_cast<double>(LineCount(body) + 2) * kLineHeight;
    // One line of text gives a height of 10 + 3 * 20 = 70. Both sizes are capped at the frame's,
    // and the 0.0 below keeps the box from starting outside a smaller frame.
    const double width = std::min(kWidth, frameSize.width());
    const double left = frameSize.left + std::max(0.0, (frameSize.width() - width) / 2);
    const double top = frameSize.top + std::max(0.0, (frameSize.height() - height) / 2);
    cover(CRect(left, top, left + width, top + std::min(height, frameSize.height())));
    invalidRect(box);
}

void PanelMessage::close() {
    if (!isOpen()) return;
    // Marked before uncover, which empties box and with it the area to repaint.
    invalidRect(box);
    uncover();
}

void PanelMessage::draw(CDrawContext* context) {
    if (!isOpen()) return;
    popup::DrawBox(context, box, font);
    const double left = box.left + kPadding, right = box.right - kPadding;
    double top = box.top + kPadding / 2;
    // Moves top down by one line per call, so the order of the calls is the layout.
    auto line = [&](const std::string& text) {
        context->drawString(text, CRect(left, top, right, top + kLineHeight), kLeftText, true);
        top += kLineHeight;
    };
    context->setFontColor(popup::Title);
    line(heading);
    context->setFontColor(popup::Text);
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        line(body.substr(start, end - start));
        start = end + 1;
    }
    context->setFontColor(popup::Title);
    line("Click or press a key to close");
}

CMouseEventResult PanelMessage::onMouseDown(CPoint&, const std::int32_t&) {
    if (!isOpen()) return kMouseEventNotHandled;
    close();
    return kMouseEventHandled;
}

std::int32_t PanelMessage::onKeyDown(CKeyCode&) {
    if (!isOpen()) return kKeyNotUsed;
    close();
    return kKeyUsed;
}
