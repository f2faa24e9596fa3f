// SPDX-License-Identifier: GPL-3.0-or-later
// A frame with no window: views are drawn into a GDI+ bitmap that callers
// read.
#pragma once

#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/win32/CGdiplusCanvas.h"

class CGdiplusOffscreenFrame : public CPlatformFrame {
public:
    CGdiplusOffscreenFrame(CFrame& owner, int width, int height) : owner(owner), canvas(width, height) {}

    bool isValid() const { return canvas.isValid(); }

    void pumpEvents() override {}
    void paint(const CRect& deviceArea) override { canvas.paint(owner, deviceArea); }
    bool resize(int width, int height) override { return canvas.resize(width, height); }
    bool readPixel(int x, int y, CColor& color) const override { return canvas.readPixel(x, y, color); }
    bool writePng(const std::string& utf8Path) const override { return canvas.writePng(utf8Path); }

private:
    CFrame& owner;
    CGdiplusCanvas canvas;
};
