// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "RecordingTavrin.h"

namespace {

// Id 1 is in both tables: StringById answers with the file name, while StringAt still reads the
// string.
TEST(StringTables, FileNamesTakePrecedenceOverStrings) {
    RecordingTavrin runtime;
    runtime.RegisterString(1, "constant");
    runtime.RegisterFileName(1, "res\\knob2.png");
    EXPECT_EQ(runtime.StringById(1), "res\\knob2.png");
    EXPECT_EQ(runtime.StringAt(1), "constant");
    // An id known to neither table falls through to the string table.
    EXPECT_EQ(runtime.StringById(2), "");
    // The lookup itself added an empty entry under id 2.
    EXPECT_EQ(runtime.Strings.count(2), 1u);
}

TEST(StringTables, CountFollowsEveryRegistrationAndLookupOfStrings) {
    RecordingTavrin runtime;
    runtime.RegisterString(10000, "Courier New");
    runtime.RegisterString(10001, "Arial");
    EXPECT_EQ(runtime.StringCount, 2.0);
    runtime.RegisterString(10001, "Arial Black");
    EXPECT_EQ(runtime.StringCount, 2.0);
    runtime.RegisterFileName(0, "res\\skin1.png");
    EXPECT_EQ(runtime.StringCount, 2.0);

    EXPECT_EQ(runtime.StringAt(10005), "");
    // Looking up the unknown id 10005 created an entry, taking the count from 2 to 3. Replacing
    // 10001 or registering a file name leaves the count alone, as does looking up an id that
    // exists.
    EXPECT_EQ(runtime.StringCount, 3.0);
    EXPECT_EQ(runtime.StringAt(10001), "Arial Black");
    EXPECT_EQ(runtime.StringCount, 3.0);
}

TEST(StringTables, ResetEmptiesStringsButKeepsFileNamesAndSliders) {
    RecordingTavrin runtime;
    runtime.RegisterString(10000, "text");
    runtime.RegisterFileName(2, "res\\switch.png");
    runtime.SliderValues[4] = 0.25;
    runtime.DoReset();
    // Checked before any lookup, since looking up an absent id would put an entry back into the
    // table.
    EXPECT_TRUE(runtime.Strings.empty());
    EXPECT_EQ(runtime.StringCount, 0.0);
    EXPECT_EQ(runtime.StringById(2), "res\\switch.png");
    EXPECT_EQ(runtime.SliderValues[4], 0.25);
}

}  // namespace
