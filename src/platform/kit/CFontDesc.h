// SPDX-License-Identifier: GPL-3.0-or-later
// A font description: a family name plus a nominal size and style. The draw
// context decides the actual size and style at selection time, so most
// descriptions are made with size 0 and style 0 and shared by every size.
#pragma once

#include "platform/kit/CReferenceCounter.h"

#include <cstdint>
#include <string>
#include <utility>

enum CTxtFace : std::int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
};

class CFontDesc : public CReferenceCounter {
public:
    explicit CFontDesc(std::string familyName, std::int32_t size = 0, std::int32_t style = 0)
        : name(std::move(familyName)), size(size), style(style) {}

    const std::string& getName() const { return name; }
    std::int32_t getSize() const { return size; }
    std::int32_t getStyle() const { return style; }

protected:
    ~CFontDesc() override = default;

private:
    std::string name;
    std::int32_t size;
    std::int32_t style;
};
