// SPDX-License-Identifier: GPL-3.0-or-later
// Panel edits as the host hears of them: every gesture opened is closed
// exactly once, and a change outside an open gesture is a gesture of its own.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/EditGestures.h"

// Beside EditNotice (the global namespace), where GoogleTest's printer finds it.
void PrintTo(const EditNotice& n, std::ostream* out);
// GoogleTest uses this when a comparison of notices fails, so a drag reads as begin(3,0),
// change(3,0.2), end(3,0).
void PrintTo(const EditNotice& n, std::ostream* out) {
    *out << (n.kind == EditNotice::Begin ? "begin"
             : n.kind == EditNotice::End ? "end"
                                         : "change")
         << "(" << n.parameter << "," << n.value << ")";
}

namespace {

EditNotice Begin(std::int32_t p) { return {EditNotice::Begin, p, 0.0}; }
EditNotice Change(std::int32_t p, double v) { return {EditNotice::Change, p, v}; }
EditNotice End(std::int32_t p) { return {EditNotice::End, p, 0.0}; }

// A series of edits and the complete list of notices they must produce, in order.
struct GestureCase {
    const char* what;
    std::function<void(EditGestures&)> edits;
    std::vector<EditNotice> heard;
};

TEST(EditGestures, GesturesOpenOnceAndCloseOnce) {
    const std::vector<GestureCase> cases{
        {"a drag",
         [](EditGestures& g) {
             g.Grab(3);
             // The gesture is already open, so a second grab adds no notice; the second release
             // below finds it closed and adds none either.
             g.Grab(3);
             g.Change(3, 0.2);
             g.Change(3, 0.4);
             g.Release(3);
             g.Release(3);
         },
         {Begin(3), Change(3, 0.2), Change(3, 0.4), End(3)}},
        {"a change with nothing open", [](EditGestures& g) { g.Change(8, 0.5); }, {Begin(8), Change(8, 0.5), End(8)}},
        {"a reset of another knob during a drag",
         [](EditGestures& g) {
             g.Grab(1);
             // Parameter 2 has no open gesture, so its change brings its own begin and end, while
             // the gesture of parameter 1 stays open around it.
             g.Change(2, 0.5);
             g.Release(1);
         },
         {Begin(1), Begin(2), Change(2, 0.5), End(2), End(1)}},
        {"cut short",
         [](EditGestures& g) {
             g.Grab(4);
             g.Change(4, 0.0);
             g.ReleaseAll();
             g.ReleaseAll();
             // The release that arrives after the cut finds nothing open, so the host does not
             // hear a second end.
             g.Release(4);
         },
         {Begin(4), Change(4, 0.0), End(4)}},
        {"grabbed again after being cut short",
         [](EditGestures& g) {
             g.Grab(4);
             g.ReleaseAll();
             g.Grab(4);
             g.Release(4);
         },
         {Begin(4), End(4), Begin(4), End(4)}},
        {"a parameter the panel has no record for",
         [](EditGestures& g) {
             g.Grab(-1);
             // A negative number gets no notices at all, not even the begin and end that a lone
             // change normally brings.
             g.Change(-1, 1.0);
             g.Release(-1);
         },
         {}},
    };
    for (const GestureCase& c : cases) {
        EditGestures gestures;
        c.edits(gestures);
        EXPECT_EQ(gestures.Take(), c.heard) << c.what;
        // Take hands the notices over and empties the list, so none is reported twice.
        EXPECT_TRUE(gestures.Take().empty()) << c.what << ": taken once";
    }
}

}  // namespace
