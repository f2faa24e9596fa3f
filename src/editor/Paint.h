// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives of the runtime's drawing interface. Each takes the
// instance's paint surface and draws into the draw context the view has lent
// it for the current pass; without a surface or outside a pass they draw nothing
// and answer 0 (false). Coordinates are pixels from the editor's top-left
// corner; rectangles are left, top, right, bottom. Colour components are
// integers of which only the low eight bits count. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

class PaintSurface;

bool PaintSetFontColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha);
bool PaintSetFillColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha);
bool PaintSetFrameColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                        std::int32_t alpha);
// 3 draws lines and shapes antialiased, any other mode without.
bool PaintSetMode(PaintSurface* surface, std::int32_t mode);

// Shape styles: 0 outlined in the line colour, 1 filled with the fill colour,
// 2 filled and outlined; other values draw nothing.
bool PaintRect(PaintSurface* surface, double left, double top, double right, double bottom, std::int32_t style);
bool PaintEllipse(PaintSurface* surface, double left, double top, double right, double bottom, std::int32_t style);
// Part of the inscribed ellipse from startAngle to endAngle (degrees); filled
// styles fill it as a pie.
bool PaintArc(PaintSurface* surface, double left, double top, double right, double bottom, double startAngle,
              double endAngle, std::int32_t style);

bool PaintMoveTo(PaintSurface* surface, double x, double y);
// Line in the line colour from the line start point; (x, y) becomes the start.
bool PaintLineTo(PaintSurface* surface, double x, double y);
// One pixel in the given colour; line colour, width and start point are kept.
bool PaintPoint(PaintSurface* surface, double x, double y, std::int32_t red, std::int32_t green, std::int32_t blue,
                std::int32_t alpha);
// Reading pixels back is not supported: every point reads as opaque black.
bool PaintGetPoint(PaintSurface* surface, double x, double y, std::int32_t& red, std::int32_t& green,
                   std::int32_t& blue, std::int32_t& alpha);

// Text clipped to the rectangle, vertically centred, antialiased; alignment 0
// left, 2 right, anything else centred. opaque is accepted and ignored.
bool PaintString(PaintSurface* surface, const std::string& text, double left, double top, double right, double bottom,
                 std::uint8_t opaque, std::int32_t alignment);
bool PaintStringAligned(PaintSurface* surface, const std::string& text, double left, double top, double right,
                        double bottom, std::int32_t alignment, std::uint8_t antialias);
// Text starting at x with its lower edge at y.
bool PaintStringAt(PaintSurface* surface, const std::string& text, double x, double y, std::uint8_t antialias);
// Width of the text in the current font; -1 without a usable font, 0 outside
// a pass.
double PaintStringWidth(PaintSurface* surface, const std::string& text);
// Integer part of the current font's size; 0 outside a pass.
std::int32_t PaintFontSize(PaintSurface* surface);
// Makes a font family current at a size and style. Descriptions are made once
// per family (matched without regard to letter case) and kept by the surface.
bool PaintSelectFont(PaintSurface* surface, const std::string& family, std::int32_t size, std::int32_t style);
