// SPDX-License-Identifier: GPL-3.0-or-later
// What a knob drag on the panel must have told the host, whatever the window
// system: one gesture on the parameter, begun, performed at least once and
// ended, in that order, with the controller showing the last value sent.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Vst3Host.h"

inline void ExpectOneDragGesture(const vst3host::RecordingHandler& handler, vst3host::IEditController& controller,
                                 vst3host::ParamID id) {
    const std::string name = " " + std::to_string(id);
    ASSERT_GE(handler.edits.size(), 3u);
    EXPECT_EQ(handler.edits.front(), "begin" + name);
    for (std::size_t k = 1; k + 1 < handler.edits.size(); ++k) EXPECT_EQ(handler.edits[k], "perform" + name);
    EXPECT_EQ(handler.edits.back(), "end" + name);
    EXPECT_EQ(controller.getParamNormalized(id), handler.lastValue);
}
