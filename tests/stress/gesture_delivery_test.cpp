// SPDX-License-Identifier: GPL-3.0-or-later
// Panel edits reaching the host while every other host thread works on the
// instance: the editor thread drags knobs on an offscreen frame and idles, so
// its notices go out with nothing locked; the host answers each automation
// notice at once with setParameter and getParameter, as many hosts do; an
// audio thread processes and an automation thread moves other parameters all
// the while. Meant for the thread-sanitizer preset (a data race between the
// notices' collection, their delivery and the other threads ends the program
// there); everywhere the host must hear every gesture whole.
#include "HostedPlugin.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kDrags = 120;

struct Notice {
    vst2::Int32 opcode;
    vst2::Int32 index;
};

// What the host heard, from whichever thread told it.
struct HeardNotices {
    std::mutex mutex;
    std::vector<Notice> notices;
};
HeardNotices heard;

vst2::IntPtr VST_CALL EchoingHost(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr, void*,
                                  float opt) {
    switch (opcode) {
    case vst2::audioMasterVersion:
        return 2400;
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterAutomate:
    case vst2::audioMasterEndEdit: {
        {
            std::lock_guard lock(heard.mutex);
            heard.notices.push_back({opcode, index});
        }
        if (opcode == vst2::audioMasterAutomate) {
            effect->setParameter(effect, index, opt);
            (void)effect->getParameter(effect, index);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// The knobs the editor thread drags (their centres on the panel), and the
// parameters the automation thread moves meanwhile: never the same ones, so
// that every value the host hears comes from a drag.
struct Knob {
    vst2::Int32 parameter;
    int x;
};
constexpr std::array<Knob, 4> kDraggedKnobs{{{2, 248}, {5, 376}, {6, 440}, {7, 504}}};
constexpr int kKnobY = 200;
constexpr std::array<vst2::Int32, 3> kAutomated{0, 1, 8};

// Per parameter, in the order heard: begin, any number of values, end.
void ExpectWholeGestures(const std::vector<Notice>& notices) {
    std::map<vst2::Int32, bool> open;
    for (const Notice& notice : notices) {
        bool& isOpen = open[notice.index];
        if (notice.opcode == vst2::audioMasterBeginEdit) {
            EXPECT_FALSE(isOpen) << "a second begin of parameter " << notice.index;
            isOpen = true;
        } else if (notice.opcode == vst2::audioMasterEndEdit) {
            EXPECT_TRUE(isOpen) << "an end without a begin of parameter " << notice.index;
            isOpen = false;
        } else {
            EXPECT_TRUE(isOpen) << "a value outside a gesture of parameter " << notice.index;
        }
    }
    for (const auto& [parameter, isOpen] : open) EXPECT_FALSE(isOpen) << "parameter " << parameter << " left open";
}

TEST(GestureDelivery, DragsReachAHostThatAnswersAtOnceWhileAudioAndAutomationRun) {
    {
        std::lock_guard lock(heard.mutex);
        heard.notices.clear();
    }
    HostedPlugin plugin(EchoingHost);
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 512);
    std::atomic<bool> editorDone{false};
    std::atomic<int> nonFinite{0};
    {
        std::jthread audio([&] {
            NoiseSource random(5);
            StereoBuffers<float> buffers(512);
            while (!editorDone) {
                if (!ProcessNoiseBlock(plugin, buffers, 1 + static_cast<int>(random.below(512)), random)) ++nonFinite;
            }
        });
        std::jthread automation([&] {
            NoiseSource random(6);
            std::array<char, 256> text{};
            while (!editorDone) {
                const vst2::Int32 parameter = kAutomated[random.below(kAutomated.size())];
                plugin.setParameter(parameter, random.unit());
                (void)plugin.getParameter(parameter);
                plugin.dispatch(vst2::effGetParamDisplay, parameter, 0, text.data());
            }
        });
        std::jthread editor([&] {
            if (plugin.dispatch(vst2::effEditOpen) == 1) {
                CFrame* frame = plugin.editor().getFrame();
                for (int drag = 0; drag < kDrags; ++drag) {
                    const Knob& knob = kDraggedKnobs[static_cast<std::size_t>(drag) % kDraggedKnobs.size()];
                    const int direction = drag % 2 == 0 ? -1 : 1;
                    frame->mouseDown(CPoint(knob.x, kKnobY), kLButton);
                    for (int step = 1; step <= 3; ++step) {
                        frame->mouseMoved(CPoint(knob.x, kKnobY + direction * 10 * step), kLButton);
                        frame->invalid();
                        plugin.dispatch(vst2::effEditIdle);
                    }
                    frame->mouseUp(CPoint(knob.x, kKnobY + direction * 30), kLButton);
                    frame->invalid();
                    plugin.dispatch(vst2::effEditIdle);
                }
                plugin.dispatch(vst2::effEditClose);
            } else {
                ADD_FAILURE() << "the editor did not open offscreen";
            }
            editorDone = true;
        });
    }
    EXPECT_EQ(nonFinite, 0);
    std::lock_guard lock(heard.mutex);
    EXPECT_GE(std::count_if(heard.notices.begin(), heard.notices.end(),
                            [](const Notice& n) { return n.opcode == vst2::audioMasterBeginEdit; }),
              kDrags);
    ExpectWholeGestures(heard.notices);
}

}  // namespace
