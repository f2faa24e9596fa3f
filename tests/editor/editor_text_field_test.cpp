// SPDX-License-Identifier: GPL-3.0-or-later
// The text field keeps the end of a text too long for its box in view, where
// the caret is and the next character goes: the start gives way to an
// ellipsis, whole characters at a time.
#include "editor/PanelTextField.h"
#include "editor_TestInstance.h"
#include "platform/kit/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line the field draws its text on, with the caret; empty for none.
std::string DrawnText(const std::string& text) {
    PanelTextField field(CRect(0, 0, 704, 304));
    field.open("Save preset as", text, [](const std::string&) { return std::string(); });
    LoggingDrawContext context;
    field.draw(&context);
    for (const std::string& call : context.calls) {
        const auto caret = call.find("|' align");
        if (call.rfind("string", 0) == 0 && caret != std::string::npos) {
            const auto start = call.find('\'') + 1;
            return call.substr(start, caret + 1 - start);
        }
    }
    return {};
}

std::string Repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(PanelTextFieldText, TheEndBeingTypedStaysInView) {
    // The context measures 7 pixels a byte; the field's text line holds 312
    // pixels: 44 bytes, caret and ellipsis (3 bytes) included.
    const std::string ellipsis = "\u2026";
    struct Case {
        std::string typed;
        std::string drawn;
    } cases[] = {
        {"", "|"},
        {"Lead", "Lead|"},
        {Repeated("a", 43), Repeated("a", 43) + "|"},
        {Repeated("a", 20) + Repeated("b", 40), ellipsis + Repeated("b", 40) + "|"},
        // Two bytes a character: nothing is cut in half.
        {Repeated("\u00e9", 40), ellipsis + Repeated("\u00e9", 20) + "|"},
    };
    for (const Case& c : cases) {
        const std::string drawn = DrawnText(c.typed);
        EXPECT_EQ(drawn, c.drawn) << c.typed;
        EXPECT_EQ(ValidUtf8(drawn), drawn);
    }
}

}  // namespace
