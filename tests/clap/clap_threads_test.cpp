// Every call is checked against the thread the format gives it: a host that
// calls a main-thread function from elsewhere is refused and told so in its
// log. A host whose check denies the thread it processes on is told once, and
// its audio still runs: a wrong answer must not silence an export.
#include <string>
#include <thread>
#include <vector>

#include "ClapFixture.h"

namespace {

using ClapThreads = ClapFixture;

template <typename Call>
void onOtherThread(Call call) {
    std::thread other(call);
    other.join();
}

TEST_F(ClapThreads, MainThreadCallsFromAnotherThreadAreRefused) {
    const auto* params = instance->Ext<clap::PluginParams>(clap::ExtParams);
    const auto* state = instance->Ext<clap::PluginState>(clap::ExtState);
    const clap::Plugin* plugin = &instance->Plugin();
    onOtherThread([&] {
        EXPECT_EQ(params->count(plugin), 0u);
        double value = 0;
        EXPECT_FALSE(params->getValue(plugin, 2, &value));
        EXPECT_FALSE(plugin->activate(plugin, 48000.0, 1, 512));
        const clap::OStream out{nullptr, [](const clap::OStream*, const void*, std::uint64_t size) {
                                    return static_cast<std::int64_t>(size);
                                }};
        EXPECT_FALSE(state->save(plugin, &out));
    });
    ASSERT_FALSE(host.LogLines().empty());
    EXPECT_NE(host.LogLines().front().find("main thread"), std::string::npos);
    // The calls made where they belong still work.
    EXPECT_EQ(params->count(plugin), 11u);
    EXPECT_TRUE(instance->Activate(48000.0, 512));
}

TEST_F(ClapThreads, ProcessOnAThreadTheHostDeniesRunsAsUsualAndIsLoggedOnce) {
    ClapTestInstance reference(clapLibrary(), host);
    ASSERT_TRUE(reference.Activate(48000.0, 256));
    ASSERT_TRUE(instance->Activate(48000.0, 256));
    std::vector<float> input(256);
    for (std::size_t k = 0; k < input.size(); ++k) input[k] = 0.3f * static_cast<float>(k % 50) / 50.0f;
    const float* in[2] = {input.data(), input.data()};
    for (int block = 0; block < 4; ++block) {
        std::vector<float> expected[2] = {std::vector<float>(256), std::vector<float>(256)};
        float* expectedOut[2] = {expected[0].data(), expected[1].data()};
        ASSERT_EQ(reference.Process(in, expectedOut, 256), clap::ProcessContinue);

        host.deniesAudioThread = true;
        std::vector<float> got[2] = {std::vector<float>(256), std::vector<float>(256)};
        float* gotOut[2] = {got[0].data(), got[1].data()};
        EXPECT_EQ(instance->Process(in, gotOut, 256), clap::ProcessContinue) << block;
        host.deniesAudioThread = false;
        EXPECT_EQ(got[0], expected[0]) << block;
        EXPECT_EQ(got[1], expected[1]) << block;
    }
    const std::vector<std::string> lines = host.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("audio thread"), std::string::npos) << lines.front();
}

TEST_F(ClapThreads, ProcessBeforeActivationIsRefused) {
    std::vector<float> left(16, 0.1f), right(16, 0.1f);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    EXPECT_EQ(instance->Process(in, out, 16), clap::ProcessError);
}

}  // namespace
