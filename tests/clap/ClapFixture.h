// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP suite's fixture: the built Grombler.clap loaded once per program,
// a recording host and one initialised instance; and the VST 2.x build,
// loaded beside it, as the reference the CLAP build must match.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "ClapTestHost.h"
#include "HostedInstance.h"
#include "PluginLibrary.h"
#include "effect/PreampParameters.h"

inline const ClapLibrary& clapLibrary() {
    static const ClapLibrary library(GROMBLER_CLAP_PATH);
    return library;
}

inline PluginLibrary& vst2Library() {
    static PluginLibrary library(GROMBLER_VST2_PATH);
    return library;
}

// The VST 2.x instance, started at the rate given.
inline std::unique_ptr<HostedInstance> vst2Instance(float sampleRate) {
    const PluginLibrary::EntryPoint entry = vst2Library().entry("VSTPluginMain");
    if (entry == nullptr) return nullptr;
    auto vst2 = std::make_unique<HostedInstance>(entry);
    if (!vst2->created()) return nullptr;
    vst2->start(sampleRate, 4096);
    return vst2;
}

// A plain value on the VST 2.x host's 0..1 scale.
inline float normalised(std::size_t index, double plain) {
    const PreampParameter& parameter = PreampParameters[index];
    return static_cast<float>((plain - parameter.min) / (parameter.max - parameter.min));
}

class ClapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clapLibrary().Loaded()) << GROMBLER_CLAP_PATH;
        instance.emplace(clapLibrary(), host);
        ASSERT_TRUE(instance->Valid());
    }
    void TearDown() override { instance.reset(); }

    ClapTestHost host;
    std::optional<ClapTestInstance> instance;
};
