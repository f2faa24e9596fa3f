// SPDX-License-Identifier: GPL-3.0-or-later
// A runtime object that writes every section it runs into a log shared with
// the test (the log outlives the object, so its destruction shows too) and
// lets a test choose what the sample section does.
#pragma once

#include "platform/vst2/AEffect.h"
#include "runtime/Tavrin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RecordingRuntime : public TTavrin {
public:
    static constexpr const char* kLongName =
        "A parameter name far longer than any buffer a host would ever hand over for it, really";

    explicit RecordingRuntime(std::vector<std::string>& log) : log(log) {
        Description = "Recording Runtime";
        ProductName = "Recorder";
        ProgramName = "Initial";
        VendorName = "tests";
        VendorVersion = 7;
        UniqueId = vst2::fourCharCode('T', 'E', 'S', 'T');
        ChannelCount = 2;
        DeclareSlider(4, nullptr, 9, 5, 10, 1, "", "Stages");
        DeclareSlider(7, nullptr, 0, -24, 24, 0.5, "dB", kLongName);
    }
    ~RecordingRuntime() override { log.emplace_back("destroyed"); }

    void DoSlider() override { log.emplace_back("slider"); }
    void DoBlock() override { log.emplace_back("block"); }
    void DoSample() override {
        if (sampleAction) {
            sampleAction(*this);
        }
    }
    // With a block action set, the runtime has a block path and it is that.
    bool DoSampleBlock(const double* const* inputs, double* const* outputs, std::int32_t frames) override {
        if (!blockAction) {
            return false;
        }
        blockAction(inputs, outputs, frames);
        return true;
    }
    void DoReset() override {
        log.emplace_back("reset");
        TTavrin::DoReset();
    }
    void DoClose() override { log.emplace_back("close"); }
    void DoSuspend() override { log.emplace_back("suspend"); }
    void DoResume() override {
        log.emplace_back("resume");
        TTavrin::DoResume();
    }
    void DoInit() override { log.emplace_back("init"); }
    void DoIdle() override { log.emplace_back("idle"); }
    void DoGfx() override { log.emplace_back("gfx"); }

    std::function<void(RecordingRuntime&)> sampleAction;
    std::function<void(const double* const*, double* const*, std::int32_t)> blockAction;

private:
    std::vector<std::string>& log;
};
