// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RecordingTavrin.h"
#include "platform/os/ProcessClock.h"

namespace {

// A fresh runtime holds no memory, strings or recorded calls, but its file table already has one
// entry, and that entry is Closed.
TEST(RuntimeObject, StartsEmpty) {
    RecordingTavrin runtime;
    EXPECT_EQ(runtime.HostAdapter, nullptr);
    for (double value : runtime.SliderValues) EXPECT_EQ(value, 0.0);
    for (double value : runtime.SampleSlots) EXPECT_EQ(value, 0.0);
    // ASSERT rather than EXPECT: the next line indexes element 0 and must not run on an empty
    // table.
    ASSERT_EQ(runtime.FileHandles.size(), 1u);
    EXPECT_EQ(runtime.FileHandles[0].Mode, FileHandle::Closed);
    EXPECT_TRUE(runtime.MemoryBlocks.empty());
    EXPECT_TRUE(runtime.Strings.empty());
    EXPECT_EQ(runtime.GfxRate, 0.0);
    EXPECT_EQ(runtime.IdleTicks, 0);
    EXPECT_EQ(runtime.InitCount, 0);
    EXPECT_TRUE(runtime.Calls.empty());
}

TEST(SectionSlots, LifeCycleRunsTheSectionsInOrder) {
    RecordingTavrin runtime;
    runtime.SliderValues[2] = 0.75;
    runtime.RegisterFileName(0, "res\\skin1.png");

    runtime.DoReset();
    runtime.DoResume();
    runtime.DoSuspend();
    runtime.DoResume();
    runtime.DoClose();
    // Five calls leave just two pairs, with init ahead of slider in both. The slider value and the
    // file name set beforehand must survive all of them.
    EXPECT_EQ(runtime.Calls, (std::vector<std::string>{"init", "slider", "init", "slider"}));
    EXPECT_EQ(runtime.SliderValues[2], 0.75);
    EXPECT_EQ(runtime.StringById(0), "res\\skin1.png");

    // Switching on does not count as the once-only initialisation.
    runtime.Calls.clear();
    runtime.DoInitOnce();
    runtime.DoInitOnce();
    EXPECT_EQ(runtime.Calls, std::vector<std::string>{"init"});
    // InitCount ends at 2 although Calls gained a single init, so it does not count runs of the
    // section.
    EXPECT_EQ(runtime.InitCount, 2);
    runtime.DoReset();
    EXPECT_EQ(runtime.InitCount, 2);
}

TEST(SectionSlots, DestroyingThroughTheBaseRunsTheDerivedDestructor) {
    // Static, because a member function of a local class cannot use an automatic variable of the
    // enclosing function.
    static bool destroyed = false;
    struct Derived : TTavrin {
        ~Derived() override { destroyed = true; }
    };
    TTavrin* runtime = new Derived;
    runtime->MemoryAt(5) = 1.0;
    delete runtime;
    EXPECT_TRUE(destroyed);
}

std::int32_t fakeNow = 0;
// The clock source is a plain function pointer and can carry no state, so the time lives in
// fakeNow. A test sets it before calling DoIdle.
std::int32_t FakeClock() { return fakeNow; }

class IdlePacing : public testing::Test {
protected:
    RecordingTavrin runtime;

    void SetUp() override { SetProcessClockSource(&FakeClock); }
    void TearDown() override { SetProcessClockSource(nullptr); }
};

TEST_F(IdlePacing, RequestsARedrawOnceMoreThanOnePeriodHasPassed) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double rate;
        std::int32_t lastRequest;
        std::int32_t now;
        bool requested;
    } cases[] = {
        {0.0, 0, 100000, false},
        {-5.0, 0, 100000, false},
        {NaN, 0, 100000, false},
        {30.0, 1000, 1033, false},
        {30.0, 1000, 1034, true},
        {1.0, 0, 1000, false},
        {1.0, 0, 1001, true},
        {30.0, 5000, 4000, false},  // clock behind the last request
        // The clock wrapped since the last request: still 40 ms.
        {30.0, std::numeric_limits<std::int32_t>::max() - 9, std::numeric_limits<std::int32_t>::min() + 30, true},
    };
    for (const auto& c : cases) {
        // One runtime serves all the cases, so rate and last request are both set afresh, or a
        // case would start from the previous one's result.
        runtime.GfxRate = c.rate;
        runtime.IdleTicks = c.lastRequest;
        fakeNow = c.now;
        runtime.DoIdle();
        // IdleTicks shows the outcome: it takes the current time on a request and otherwise stays
        // put. At rate 30 the period is 33.3 ms, so 33 ms is too early and 34 ms is enough; at
        // rate 1, exactly 1000 ms is still too early.
        EXPECT_EQ(runtime.IdleTicks, c.requested ? c.now : c.lastRequest)
            << "rate " << c.rate << " from " << c.lastRequest << " to " << c.now;
    }
}

TEST_F(IdlePacing, ResetRestartsTheIdleClock) {
    runtime.GfxRate = 30.0;
    fakeNow = 500;
    runtime.DoIdle();
    EXPECT_EQ(runtime.IdleTicks, 500);
    runtime.DoReset();
    // The idle call moved the ticks to 500, so the zero here can only come from the reset.
    EXPECT_EQ(runtime.IdleTicks, 0);
}

}  // namespace
