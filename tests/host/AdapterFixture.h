// SPDX-License-Identifier: GPL-3.0-or-later
// An adapter around a RecordingRuntime, built the way the plug-in entry
// builds it, and spoken to through the record as a host would.
#pragma once

#include "RecordingHost.h"
#include "RecordingRuntime.h"
#include "host/COrvel.h"

#include <gtest/gtest.h>

// Gives each test an adapter with its runtime, host and log, and closes the adapter afterwards
// unless the test did so. Requests go through dispatch(), which calls the function pointer in the
// effect record. A derived fixture can override SetUp() to pass another table to create().
class AdapterFixture : public ::testing::Test {
protected:
    void SetUp() override { create(MakeEffectEntries()); }

    void TearDown() override {
        if (adapter != nullptr) {
            dispatch(vst2::effClose);
        }
    }

    void create(const EffectEntries& entries) {
        runtime = new RecordingRuntime(log);
        adapter = CreateAdapter(runtime, entries, RecordingHost::Callback, 1,
                                static_cast<std::int32_t>(runtime->SliderInfos.size()));
        ASSERT_NE(adapter, nullptr);
    }

    vst2::AEffect* effect() { return adapter->getAeffect(); }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const vst2::IntPtr answer = effect()->dispatcher(effect(), opcode, index, value, ptr, opt);
        // Closing ends the adapter, so both pointers are dropped here and TearDown() does not
        // close a second time.
        if (opcode == vst2::effClose) {
            adapter = nullptr;
            runtime = nullptr;
        }
        return answer;
    }

    RecordingHost host;
    std::vector<std::string> log;
    RecordingRuntime* runtime = nullptr;
    COrvel* adapter = nullptr;
};
