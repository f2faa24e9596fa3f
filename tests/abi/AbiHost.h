// SPDX-License-Identifier: GPL-3.0-or-later
// The ABI suite's host: the built library loaded once per test program, and an
// instance made through its exported entry point and spoken to only through
// the record.
#pragma once

#include "HostedInstance.h"
#include "PluginLibrary.h"
#include "effect/PreampParameters.h"

#include <gtest/gtest.h>

#include <optional>

// As many parameters as the table holds; the cases name what each answers.
inline constexpr vst2::Int32 kParameterCount = static_cast<vst2::Int32>(PreampParameters.size());

inline PluginLibrary& gromblerLibrary() {
    static PluginLibrary library(GROMBLER_LIBRARY_PATH);
    return library;
}

class AbiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
        const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
        ASSERT_NE(entry, nullptr);
        hosted.emplace(entry);
        effect = hosted->record();
        ASSERT_NE(effect, nullptr);
    }

    void TearDown() override { hosted.reset(); }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const vst2::IntPtr answer = hosted->dispatch(opcode, index, value, ptr, opt);
        effect = hosted->record();
        return answer;
    }

    std::string text(vst2::Int32 opcode, vst2::Int32 index = 0) { return hosted->text(opcode, index); }

    void startProcessing(float sampleRate = 44100.0f) { hosted->start(sampleRate); }

    std::optional<HostedInstance> hosted;
    vst2::AEffect* effect = nullptr;
};
