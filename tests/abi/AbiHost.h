// A minimal host: loads the library once per test program, creates instances
// through an exported entry point and speaks to them only through the record.
#pragma once

#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

inline vst2::IntPtr VST_CALL answeringHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*,
                                           float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

inline vst2::IntPtr VST_CALL refusingHost(vst2::AEffect*, vst2::Int32, vst2::Int32, vst2::IntPtr, void*, float) {
    return 0;
}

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
        effect = entry(answeringHost);
        ASSERT_NE(effect, nullptr);
    }

    void TearDown() override {
        if (effect != nullptr) {
            dispatch(vst2::effClose);
        }
    }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const vst2::IntPtr answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);
        if (opcode == vst2::effClose) {
            effect = nullptr;
        }
        return answer;
    }

    std::string text(vst2::Int32 opcode, vst2::Int32 index = 0) {
        std::array<char, 256> buffer{};
        dispatch(opcode, index, 0, buffer.data());
        return buffer.data();
    }

    void startProcessing(float sampleRate = 44100.0f) {
        dispatch(vst2::effOpen);
        dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
        dispatch(vst2::effSetBlockSize, 0, 512);
        dispatch(vst2::effMainsChanged, 0, 1);
    }

    vst2::AEffect* effect = nullptr;
};
