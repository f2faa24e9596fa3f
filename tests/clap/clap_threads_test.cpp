// Every call is checked against the thread the format gives it: a host that
// calls a main-thread function from elsewhere, or processes from the main
// thread, is refused and told so in its log.
#include <thread>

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
    EXPECT_EQ(params->count(plugin), PreampParameters.size() + 1);
    EXPECT_TRUE(instance->Activate(48000.0, 512));
}

TEST_F(ClapThreads, ProcessOffTheAudioThreadIsRefused) {
    ASSERT_TRUE(instance->Activate(48000.0, 512));
    const clap::Plugin* plugin = &instance->Plugin();
    // No thread is marked as the audio thread here.
    clap::Process block{};
    EXPECT_EQ(plugin->process(plugin, &block), clap::ProcessError);
    EXPECT_FALSE(plugin->startProcessing(plugin));
}

TEST_F(ClapThreads, ProcessBeforeActivationIsRefused) {
    std::vector<float> left(16, 0.1f), right(16, 0.1f);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    EXPECT_EQ(instance->Process(in, out, 16), clap::ProcessError);
}

}  // namespace
