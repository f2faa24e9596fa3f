// SPDX-License-Identifier: GPL-3.0-or-later
// Text handed to the kit may be any bytes: well-formed UTF-8 passes through,
// each malformed byte becomes U+FFFD, and UTF-16 gets surrogate pairs.
#include "platform/kit/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs each input through both converters, one returning repaired UTF-8 and the other UTF-16, and
// compares each result with its own expected text. Both must place the same replacements, one for
// each bad byte and not one for each bad sequence.
struct Utf8Case {
    const char* name;
    std::string input;
    std::string valid;
    std::u16string utf16;
};

TEST(KitUtf8, ConvertsAndRepairs) {
    const std::string fffd = "\xEF\xBF\xBD";
    // E2 82 lacks its third byte, so it gives two replacements. The FF literal is split because
    // the a after it would be read as another hex digit. The embedded zero needs explicit lengths,
    // or the strings would end at it.
    const std::vector<Utf8Case> cases{
        {"empty", "", "", u""},
        {"ascii", "Gain 10", "Gain 10", u"Gain 10"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"four bytes", "\xF0\x9F\x8E\xB8", "\xF0\x9F\x8E\xB8", u"\U0001F3B8"},
        {"stray continuation", "a\x80z", "a" + fffd + "z", u"a\uFFFDz"},
        {"cut off at the end", "ab\xE2\x82", "ab" + fffd + fffd, u"ab\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", fffd + fffd, u"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd, u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead",
         "\xFF"
         "a",
         fffd + "a", u"\uFFFDa"},
        {"embedded zero kept", std::string("a\0b", 3), std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.input), c.valid) << c.name;
        EXPECT_EQ(Utf8ToUtf16(c.input), c.utf16) << c.name;
    }
}

}  // namespace
