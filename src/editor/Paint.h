// Drawing primitives of the runtime's drawing interface. Each takes the
// instance's adapter and draws into the draw context the view has lent it for
// the current pass; without an adapter or outside a pass they draw nothing
// and answer 0 (false). Coordinates are pixels from the editor's top-left
// corner; rectangles are left, top, right, bottom. Colour components are
// integers of which only the low eight bits count. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

class COrvel;

bool PaintSetFontColor(COrvel* adapter, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha);
bool PaintSetFillColor(COrvel* adapter, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha);
bool PaintSetFrameColor(COrvel* adapter, std::int32_t red, std::int32_t green, std::int32_t blue,
                        std::int32_t alpha);
// 3 draws lines and shapes antialiased, any other mode without.
bool PaintSetMode(COrvel* adapter, std::int32_t mode);

// Shape styles: 0 outlined in the line colour, 1 filled with the fill colour,
// 2 filled and outlined; other values draw nothing.
bool PaintRect(COrvel* adapter, double left, double top, double right, double bottom,
               std::int32_t style);
bool PaintEllipse(COrvel* adapter, double left, double top, double right, double bottom,
                  std::int32_t style);
// Part of the inscribed ellipse from startAngle to endAngle (degrees); filled
// styles fill it as a pie.
bool PaintArc(COrvel* adapter, double left, double top, double right, double bottom,
              double startAngle, double endAngle, std::int32_t style);

bool PaintMoveTo(COrvel* adapter, double x, double y);
// Line in the line colour from the line start point; (x, y) becomes the start.
bool PaintLineTo(COrvel* adapter, double x, double y);
// One pixel in the given colour; line colour, width and start point are kept.
bool PaintPoint(COrvel* adapter, double x, double y, std::int32_t red, std::int32_t green,
                std::int32_t blue, std::int32_t alpha);
// Reading pixels back is not supported: every point reads as opaque black.
bool PaintGetPoint(COrvel* adapter, double x, double y, std::int32_t& red, std::int32_t& green,
                   std::int32_t& blue, std::int32_t& alpha);

// Text clipped to the rectangle, vertically centred, antialiased; alignment 0
// left, 2 right, anything else centred. opaque is accepted and ignored.
bool PaintString(COrvel* adapter, const std::string& text, double left, double top, double right,
                 double bottom, std::uint8_t opaque, std::int32_t alignment);
bool PaintStringAligned(COrvel* adapter, const std::string& text, double left, double top,
                        double right, double bottom, std::int32_t alignment, std::uint8_t antialias);
// Text starting at x with its lower edge at y.
bool PaintStringAt(COrvel* adapter, const std::string& text, double x, double y,
                   std::uint8_t antialias);
// Width of the text in the current font; -1 without a usable font, 0 outside
// a pass.
double PaintStringWidth(COrvel* adapter, const std::string& text);
// Integer part of the current font's size; 0 outside a pass.
std::int32_t PaintFontSize(COrvel* adapter);
// Makes a font family current at a size and style. Descriptions are made once
// per family (matched without regard to letter case) and kept by the adapter.
bool PaintSelectFont(COrvel* adapter, const std::string& family, std::int32_t size,
                     std::int32_t style);
