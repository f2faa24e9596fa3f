// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CRecordingDrawContext.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/SharedRef.h"

#include <string>

// Stores each drawing call as a closure in commands, which replay() later runs against a real
// context. State setters and moveTo() also run the base class version at once, so the recorder's
// own state follows the recording, while shapes, text and bitmaps are only stored. Measuring
// cannot wait for the replay, so it goes straight to the measuring context. Closures hold their
// arguments by value or by counted reference, because the caller's objects may be gone by then.
CRecordingDrawContext::CRecordingDrawContext(CDrawContext& measuring) : measuring(measuring) {}

CRecordingDrawContext::~CRecordingDrawContext() = default;

void CRecordingDrawContext::setFontColor(const CColor& color) {
    CDrawContext::setFontColor(color);
    // The lambda captures a copy; the reference parameter need not outlive this call.
    commands.emplace_back([color](CDrawContext& target) { target.setFontColor(color); });
}

void CRecordingDrawContext::setFillColor(const CColor& color) {
    CDrawContext::setFillColor(color);
    commands.emplace_back([color](CDrawContext& target) { target.setFillColor(color); });
}

void CRecordingDrawContext::setFrameColor(const CColor& color) {
    CDrawContext::setFrameColor(color);
    commands.emplace_back([color](CDrawContext& target) { target.setFrameColor(color); });
}

void CRecordingDrawContext::setLineWidth(double width) {
    CDrawContext::setLineWidth(width);
    commands.emplace_back([width](CDrawContext& target) { target.setLineWidth(width); });
}

void CRecordingDrawContext::setDrawMode(CDrawMode mode) {
    CDrawContext::setDrawMode(mode);
    commands.emplace_back([mode](CDrawContext& target) { target.setDrawMode(mode); });
}

void CRecordingDrawContext::setOffset(const CPoint& origin) {
    CDrawContext::setOffset(origin);
    commands.emplace_back([origin](CDrawContext& target) { target.setOffset(origin); });
}

void CRecordingDrawContext::setFont(CFontDesc* font, double size, std::int32_t style) {
    CDrawContext::setFont(font, size, style);
    // The shared reference keeps the font alive for the list, even if the caller drops its own
    // before the replay.
    commands.emplace_back([font = SharedRef<CFontDesc>(font), size, style](CDrawContext& target) {
        target.setFont(font.get(), size, style);
    });
}

void CRecordingDrawContext::moveTo(const CPoint& point) {
    CDrawContext::moveTo(point);
    commands.emplace_back([point](CDrawContext& target) { target.moveTo(point); });
}

void CRecordingDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    commands.emplace_back([rect, style](CDrawContext& target) { target.drawRect(rect, style); });
}

void CRecordingDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    commands.emplace_back([rect, style](CDrawContext& target) { target.drawEllipse(rect, style); });
}

void CRecordingDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
    commands.emplace_back([rect, startAngle, endAngle, style](CDrawContext& target) {
        target.drawArc(rect, startAngle, endAngle, style);
    });
}

void CRecordingDrawContext::lineTo(const CPoint& point) {
    // Nothing is drawn here, so for the recorder's own state a line is just a move to its end
    // point; the target gets the real lineTo().
    CDrawContext::moveTo(point);
    commands.emplace_back([point](CDrawContext& target) { target.lineTo(point); });
}

void CRecordingDrawContext::drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    // A string_view does not own its characters, so the text is copied into a string that lives as
    // long as the command.
    commands.emplace_back([text = std::string(utf8), rect, align, antialias](CDrawContext& target) {
        target.drawString(text, rect, align, antialias);
    });
}

void CRecordingDrawContext::drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset,
                                       std::uint8_t alpha) {
    // The list keeps the bitmap alive until it has been replayed.
    SharedRef<CBitmap> held(&bitmap);
    commands.emplace_back([held, destination, sourceOffset, alpha](CDrawContext& target) {
        target.drawBitmap(*held, destination, sourceOffset, alpha);
    });
}

double CRecordingDrawContext::measureStringWidth(const CFontDesc& font, double size, std::int32_t style,
                                                 std::string_view utf8) {
    // Answered now and not recorded, so it adds nothing to size(). Font, size and style come from
    // the arguments, not from the last setFont().
    return measuring.measureStringWidth(font, size, style, utf8);
}

double CRecordingDrawContext::measureLineHeight(const CFontDesc& font, double size, std::int32_t style) {
    return measuring.measureLineHeight(font, size, style);
}

void CRecordingDrawContext::replay(CDrawContext& target) const {
    // Order matters, because a shape depends on the setters recorded before it: setFillColor()
    // then drawRect() are two commands, and swapping them would fill with the earlier colour. The
    // target must not be this recorder, since each command would then append to the vector being
    // walked. The target's state is not restored afterwards.
    for (const Command& command : commands) command(target);
}
