// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 as the kit receives it from callers, who may hand over any bytes:
// malformed sequences (stray continuation bytes, overlong forms, surrogates,
// values above U+10FFFF, cut-off sequences) become U+FFFD so that renderers
// which reject bad input still draw the rest of the text.
#pragma once

#include <string>
#include <string_view>

std::string ValidUtf8(std::string_view bytes);
std::u16string Utf8ToUtf16(std::string_view bytes);
