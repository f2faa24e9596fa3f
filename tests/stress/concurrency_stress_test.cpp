// SPDX-License-Identifier: GPL-3.0-or-later
// All of a host's threads on one instance at once, as real hosts do it: an
// audio thread processing blocks of changing size in both precisions, a
// parameter thread setting values, reading texts and saving and restoring
// chunks, and a user-interface thread running editor idle, drawing passes and
// mouse drags on an offscreen frame. Meant for the thread-sanitizer preset
// (any data race ends the program there); everywhere it also checks that the
// output stays finite. Bounded by iteration counts, never by time.
//
// The x86 Windows run takes this case on its own, and only where its 32-bit
// Wine runs natively (it passes there): under qemu-user a program with this
// thread pattern and none of our code dies or hangs as often as this one
// does, in Wine's ntdll (scripts/wine32/thread-pattern and scripts/test-win32
// give the runs and the faults).
//
// The threads start together through a gate of a mutex and a condition
// variable, not std::latch: on MinGW (no futex) GCC 12's std::latch falls back
// to a waiter pool that can miss its wake-up, so now and then a thread slept
// in it for good while the others ran to their caps.
#include "HostedPlugin.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxBlockSize = 4096;
constexpr int kAudioBlocks = 1500;
// The other threads keep going while audio runs, at least this often and at
// most their cap: should the audio thread stop, the test still ends (and
// fails) in minutes, under an emulator too.
constexpr int kMinimumRounds = 50;
constexpr int kParameterRoundCap = 1000000;
constexpr int kEditorRoundCap = 20000;

// Lets a number of threads start their work at the same moment.
class StartGate {
public:
    explicit StartGate(int threads) : waiting(threads) {}
    void arriveAndWait() {
        std::unique_lock lock(mutex);
        if (--waiting == 0) {
            opened.notify_all();
            return;
        }
        opened.wait(lock, [this] { return waiting == 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    int waiting;
};

// Block sizes 1 to the maximum, odd ones included, both precisions.
int NextBlockSize(NoiseSource& random) {
    static constexpr int kSizes[] = {1, 2, 3, 17, 64, 127, 128, 333, 512, 1000, 1023, 4096};
    return random.below(4) == 0 ? 1 + static_cast<int>(random.below(kMaxBlockSize))
                                : kSizes[random.below(std::size(kSizes))];
}

class ThreadsAtOnce {
public:
    ThreadsAtOnce() { plugin.start(44100.0f, kMaxBlockSize); }

    void audioThread() {
        NoiseSource random(1);
        StereoBuffers<float> singles(kMaxBlockSize);
        StereoBuffers<double> doubles(kMaxBlockSize);
        started.arriveAndWait();
        for (int block = 0; block < kAudioBlocks; ++block) {
            const int frames = NextBlockSize(random);
            const bool finite = random.below(2) == 0 ? ProcessNoiseBlock(plugin, singles, frames, random)
                                                     : ProcessNoiseBlock(plugin, doubles, frames, random);
            if (!finite) ++blocksWithNonFiniteOutput;
        }
        audioFinished = true;
    }

    void parameterThread() {
        NoiseSource random(2);
        std::array<char, 256> text{};
        std::vector<char> saved;
        started.arriveAndWait();
        for (int round = 0; keepGoing(round, kParameterRoundCap); ++round) {
            const auto parameter = static_cast<vst2::Int32>(random.below(kParameterCount));
            plugin.setParameter(parameter, random.unit());
            parametersRead += plugin.getParameter(parameter) >= 0.0f ? 1 : 0;
            for (const vst2::Int32 opcode : {vst2::effGetParamDisplay, vst2::effGetParamName, vst2::effGetParamLabel})
                plugin.dispatch(opcode, parameter, 0, text.data());
            if (round % 8 == 0) {
                void* data = nullptr;
                const vst2::IntPtr size = plugin.dispatch(vst2::effGetChunk, 0, 0, &data);
                if (size > 0) saved.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
            }
            if (round % 8 == 4 && !saved.empty())
                plugin.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(saved.size()), saved.data());
        }
    }

    void userInterfaceThread() {
        NoiseSource random(3);
        started.arriveAndWait();
        if (plugin.dispatch(vst2::effEditOpen) != 1) {
            editorOpened = false;
            return;
        }
        CFrame* frame = plugin.editor().getFrame();
        for (int round = 0; keepGoing(round, kEditorRoundCap); ++round) {
            // A drag: press somewhere on the panel, move in steps, release.
            const CPoint press(random.below(704), random.below(272));
            const std::int32_t buttons = random.below(3) == 0 ? kRButton : kLButton;
            frame->mouseDown(press, buttons | (random.below(4) == 0 ? kShift : 0));
            for (int step = 1; step <= 4; ++step) {
                frame->invalid();
                plugin.dispatch(vst2::effEditIdle);
                frame->mouseMoved(CPoint(press.x + step * 3, press.y - step * 7), buttons);
            }
            frame->mouseUp(CPoint(press.x + 12, press.y - 28), buttons);
            frame->invalid();
            plugin.dispatch(vst2::effEditIdle);
        }
        plugin.dispatch(vst2::effEditClose);
    }

    HostedPlugin plugin;
    StartGate started{3};
    std::atomic<bool> audioFinished{false};
    std::atomic<int> blocksWithNonFiniteOutput{0};
    std::atomic<bool> editorOpened{true};
    std::atomic<long> parametersRead{0};

private:
    bool keepGoing(int round, int cap) const {
        return round < cap && (round < kMinimumRounds || !audioFinished.load());
    }
};

TEST(ConcurrencyStress, AudioParametersChunksAndEditorAtOnce) {
    ThreadsAtOnce threads;
    ASSERT_TRUE(threads.plugin.created());
    {
        std::jthread audio([&] { threads.audioThread(); });
        std::jthread parameters([&] { threads.parameterThread(); });
        std::jthread userInterface([&] { threads.userInterfaceThread(); });
    }
    EXPECT_TRUE(threads.editorOpened);
    EXPECT_EQ(threads.blocksWithNonFiniteOutput, 0);
    EXPECT_GE(threads.parametersRead, kMinimumRounds);
}

}  // namespace
