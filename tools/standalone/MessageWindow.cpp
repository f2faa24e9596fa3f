/*
 * Wraps a message into lines, sizes a top-level window to fit them and runs a small event loop of
 * its own until the user closes it or a signal arrives. The wrapped lines fix the window's height
 * first and are then moved into the view that draws them.
 */
#include "MessageWindow.h"

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/CView.h"

#include <poll.h>

#include <sstream>
#include <vector>

namespace {

constexpr double Width = 560;
constexpr double LineHeight = 18;
constexpr double Margin = 16;
// About as many characters as a line of the window holds at 12 px.
constexpr std::size_t LineCharacters = 80;
constexpr int IdleMs = 50;

// Starts with one empty line so that back() is valid even for an empty message. Splitting on
// whitespace turns line breaks in the message into plain spaces.
std::vector<std::string> Wrapped(const std::string& message) {
    std::vector<std::string> lines(1);
    std::istringstream words(message);
    for (std::string word; words >> word;) {
        // The 1 is the joining space. A word longer than the limit is not split: it gets a line to
        // itself and overruns.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > LineCharacters) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
    }
    return lines;
}

class MessageView : public CView {
public:
    MessageView(const CRect& size, std::vector<std::string> text)
        : CView(size), lines(std::move(text)), font(new CFontDesc("Liberation Sans")) {}
    ~MessageView() override { font->forget(); }

    void draw(CDrawContext* context) override {
        const CRect& size = getViewSize();
        context->setFillColor(CColor{40, 40, 44, 255});
        context->drawRect(CRect(0, 0, size.right - size.left, size.bottom - size.top), kDrawFilled);
        context->setFont(font, 12, kNormalFace);
        context->setFontColor(CColor{230, 230, 230, 255});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double top = Margin + LineHeight * static_cast<double>(i);
            context->drawString(lines[i], CRect(Margin, top, Width - Margin, top + LineHeight), kLeftText, true);
        }
    }

private:
    std::vector<std::string> lines;
    CFontDesc* font;
};

}  // namespace

bool ShowMessageWindow(const std::string& message, int signalDescriptor) {
    std::vector<std::string> lines = Wrapped("grombler: " + message);
    // Three lines give 2 * 16 + 18 * 3 = 86. This has to come before the lines are moved into the
    // view.
    const double height = 2 * Margin + LineHeight * static_cast<double>(lines.size());
    auto* frame = new CFrame(CRect(0, 0, Width, height), CFrame::TopLevel{"Grombler"});
    if (!frame->isOpen()) {
        frame->forget();
        return false;
    }
    frame->addView(new MessageView(CRect(0, 0, Width, height), std::move(lines)));
    frame->invalidRect(CRect(0, 0, Width, height));
    while (!frame->isCloseRequested()) {
        // The frame's descriptor is there only to wake the poll. With the timeout, idle() runs at
        // least about every 50 ms even when nothing arrives, and revents starts at 0, so a failed
        // poll does not look like a signal.
        pollfd waiting[2] = {{signalDescriptor, POLLIN, 0}, {frame->getEventDescriptor(), POLLIN, 0}};
        poll(waiting, 2, IdleMs);
        if ((waiting[0].revents & POLLIN) != 0) break;
        frame->idle();
    }
    frame->forget();
    return true;
}
