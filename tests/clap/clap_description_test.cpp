// What a host reads before it runs anything: the entry and descriptor, the
// audio ports and the parameters with their texts, which are the texts the
// VST 2.x build shows for the same values, both ways.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ClapFixture.h"
#include "effect/PreampParameters.h"

namespace {

// Needs no instance: everything here is readable from the library alone. The ASSERT lines guard
// pointers that are dereferenced further down, while EXPECT lets the remaining checks run.
TEST(ClapEntry, EntryFactoryAndDescriptorNameThePlugin) {
    const ClapLibrary& library = clapLibrary();
    ASSERT_TRUE(library.Loaded());
    EXPECT_TRUE(clap::VersionIsCompatible(library.Entry().clapVersion));
    EXPECT_EQ(library.Entry().getFactory("clap.no-such-factory"), nullptr);
    const clap::PluginFactory* factory = library.Factory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->getPluginCount(factory), 1u);
    // One past the single valid index; the factory must answer null and not read beyond its list.
    EXPECT_EQ(factory->getPluginDescriptor(factory, 1), nullptr);
    const clap::PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(clap::VersionIsCompatible(descriptor->clapVersion));
    // Hosts store this id in saved projects to find the plug-in again, so changing it would orphan
    // them.
    EXPECT_STREQ(descriptor->id, "vornak.grombler");
    EXPECT_STREQ(descriptor->name, "Grombler (Guitar Preamp)");
    EXPECT_STREQ(descriptor->vendor, "vornak");
    EXPECT_STREQ(descriptor->version, "1.0.0");
    std::vector<std::string> features;
    // The feature list has no count and ends at a null pointer. The comparison below is by order
    // as well as by content.
    for (const char* const* feature = descriptor->features; *feature != nullptr; ++feature)
        features.emplace_back(*feature);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "distortion", "stereo"}));
}

// Each call differs from a good one in a single point, so a refusal can have only that cause.
TEST(ClapEntry, CreationRefusesOtherIdsAndOldHosts) {
    const clap::PluginFactory* factory = clapLibrary().Factory();
    ASSERT_NE(factory, nullptr);
    ClapTestHost host;
    EXPECT_EQ(factory->createPlugin(factory, host.Record(), "vornak.other"), nullptr);
    EXPECT_EQ(factory->createPlugin(factory, host.Record(), nullptr), nullptr);
    clap::Host preRelease = *host.Record();
    // Versions before 1.0 were development stages of the format and count as incompatible.
    // Everything else in the copied record stays as in the accepted one, and the id is the right
    // one.
    preRelease.clapVersion = {0, 19, 0};
    EXPECT_EQ(factory->createPlugin(factory, &preRelease, "vornak.grombler"), nullptr);
}

using ClapDescription = ClapFixture;

// Runs the same checks on both directions; the trace names the one that failed.
TEST_F(ClapDescription, OneStereoMainPortEachWayInPlace) {
    const auto* ports = instance->Ext<clap::PluginAudioPorts>(clap::ExtAudioPorts);
    ASSERT_NE(ports, nullptr);
    for (const bool isInput : {true, false}) {
        SCOPED_TRACE(isInput ? "input" : "output");
        ASSERT_EQ(ports->count(&instance->Plugin(), isInput), 1u);
        clap::AudioPortInfo info{};
        ASSERT_TRUE(ports->get(&instance->Plugin(), 0, isInput, &info));
        EXPECT_EQ(info.channelCount, 2u);
        EXPECT_STREQ(info.portType, clap::PortStereo);
        EXPECT_NE(info.flags & clap::AudioPortIsMain, 0u);
        EXPECT_NE(info.flags & clap::AudioPortSupports64Bits, 0u);
        // The pair names the port on the other side that may share its buffer. Expecting the
        // port's own id there relies on input and output using the same id.
        EXPECT_EQ(info.inPlacePair, info.id);
        // With one port, index 1 is the first that must be refused.
        EXPECT_FALSE(ports->get(&instance->Plugin(), 1, isInput, &info));
    }
    EXPECT_EQ(instance->Ext<void>("clap.no-such-extension"), nullptr);
}

// What each parameter must say: stable ids equal to the VST 2.x numbers,
// whole steps where the table has them, a list where it names options.
struct ExpectedInfo {
    const char* name;
    bool stepped;
    bool isEnum;
};
// A row's position is both the parameter's index and its id, so the order matters as much as the
// content. Names are compared letter for letter and must be spelt just as the plug-in spells them.
const ExpectedInfo Expected[] = {
    {"Input HP Cutoff", false, false},
    {"Input HP Resonance", false, false},
    {"Gain", false, false},
    {"Stages", true, false},
    {"Standby", true, false},
    {"Bass", false, false},
    {"Midddle", false, false},
    {"Treble", false, false},
    {"Output", false, false},
    {"Oversample", true, true},
};

TEST_F(ClapDescription, TenAutomatableParametersWithTheVst2NumbersThenTheBypass) {
    const auto* params = instance->Ext<clap::PluginParams>(clap::ExtParams);
    ASSERT_NE(params, nullptr);
    // Ten rows and the bypass make 11 parameters: indices 0 to 9 come from the table, 10 is the
    // bypass and 11 must be refused.
    ASSERT_EQ(params->count(&instance->Plugin()), std::size(Expected) + 1);
    for (std::uint32_t index = 0; index < std::size(Expected); ++index) {
        SCOPED_TRACE(Expected[index].name);
        clap::ParamInfo info{};
        ASSERT_TRUE(params->getInfo(&instance->Plugin(), index, &info));
        EXPECT_EQ(info.id, index);
        EXPECT_STREQ(info.name, Expected[index].name);
        EXPECT_NE(info.flags & clap::ParamIsAutomatable, 0u);
        EXPECT_EQ((info.flags & clap::ParamIsStepped) != 0, Expected[index].stepped);
        EXPECT_EQ((info.flags & clap::ParamIsEnum) != 0, Expected[index].isEnum);
        EXPECT_EQ(info.minValue, PreampParameters[index].min);
        EXPECT_EQ(info.maxValue, PreampParameters[index].max);
        // Range and default are compared exactly, since the plug-in should pass the table's
        // numbers on unchanged. A fresh instance must also hold the default as its current value;
        // an empty answer would fail the comparison.
        EXPECT_EQ(info.defaultValue, PreampParameters[index].defaultValue);
        EXPECT_EQ(instance->Value(info.id), PreampParameters[index].defaultValue);
    }
    clap::ParamInfo bypass{};
    const auto last = static_cast<std::uint32_t>(std::size(Expected));
    ASSERT_TRUE(params->getInfo(&instance->Plugin(), last, &bypass));
    EXPECT_STREQ(bypass.name, "Bypass");
    // Masking first means both flags must be set, while further flags are allowed.
    EXPECT_EQ(bypass.flags & (clap::ParamIsBypass | clap::ParamIsStepped), clap::ParamIsBypass | clap::ParamIsStepped);
    EXPECT_EQ(bypass.minValue, 0.0);
    EXPECT_EQ(bypass.maxValue, 1.0);
    // The bypass is asked for by the id it reported, so this test does not fix that number.
    EXPECT_EQ(instance->Value(bypass.id), 0.0);
    EXPECT_EQ(instance->Text(bypass.id, 1.0), "On");
    EXPECT_EQ(instance->FromText(bypass.id, "Off"), 0.0);
    clap::ParamInfo info{};
    EXPECT_FALSE(params->getInfo(&instance->Plugin(), last + 1, &info));
    EXPECT_FALSE(instance->Value(99).has_value());
}

// For values across each range: the CLAP text is the VST 2.x display with its
// label, and the text read back gives the value again.
TEST_F(ClapDescription, TextsAreTheVst2TextsBothWays) {
    const std::unique_ptr<HostedInstance> vst2 = vst2Instance(48000.0f);
    ASSERT_NE(vst2, nullptr) << GROMBLER_VST2_PATH;
    for (std::uint32_t index = 0; index < PreampParameters.size(); ++index) {
        const PreampParameter& parameter = PreampParameters[index];
        SCOPED_TRACE(std::string(parameter.name));
        // Eight steps make nine points with both ends included: a range of 0 to 4 is tried at 0,
        // 0.5, 1 and so on up to 4.
        const int steps = 8;
        for (int k = 0; k <= steps; ++k) {
            double plain = parameter.min + (parameter.max - parameter.min) * k / steps;
            // A value the VST 2.x scale lands on exactly.
            vst2->setParameter(static_cast<vst2::Int32>(index), normalised(index, plain));
            // The display may be padded with blanks, so these are trimmed at both ends before the
            // label is added after one space. A parameter without a label gets no trailing space.
            const std::string display = vst2->text(vst2::effGetParamDisplay, static_cast<vst2::Int32>(index));
            const std::string label = vst2->text(vst2::effGetParamLabel, static_cast<vst2::Int32>(index));
            std::string shown = display;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            while (!shown.empty() && shown.front() == ' ') shown.erase(shown.begin());
            if (!label.empty()) shown += " " + label;
            const std::optional<double> back = instance->FromText(index, shown);
            ASSERT_TRUE(back.has_value()) << shown;
            // Compares texts and not numbers: the display rounds, so the value read back may
            // differ from the one set, but it must be shown the same way.
            EXPECT_EQ(instance->Text(index, *back), shown);
            // An option's own value names it, as the VST 2.x step selecting it does.
            if (!parameter.options.empty() && plain == std::floor(plain)) {
                // Only whole values are compared here. Halfway between two options, such as at
                // 0.5, this check makes no demand on which one is named.
                EXPECT_EQ(*instance->Text(index, plain), shown);
            }
        }
    }
}

// Covers both directions: text that is no value, ids that do not exist, and then the lenient cases
// that must still be accepted.
TEST_F(ClapDescription, TextsRefuseWhatNamesNoValue) {
    EXPECT_FALSE(instance->FromText(3, "many").has_value());
    EXPECT_FALSE(instance->FromText(8, "").has_value());
    // Common number parsers accept this word, so it has to be refused separately from text that
    // fails to parse.
    EXPECT_FALSE(instance->FromText(8, "nan").has_value());
    EXPECT_FALSE(instance->FromText(42, "1").has_value());
    EXPECT_FALSE(instance->Text(42, 1.0).has_value());
    EXPECT_EQ(instance->FromText(8, "-6 dB"), -6.0);
    // A number beyond the range is not refused but limited to its upper end, 24.
    EXPECT_EQ(instance->FromText(8, "99"), 24.0);
    // An option's text gives its position and not the number in its name: 4x is value 2.
    EXPECT_EQ(instance->FromText(9, "4x"), 2.0);
    EXPECT_EQ(instance->Text(4, 0.0), "Standby");
    // A host buffer too short for the text gets none of it as an answer.
    const auto* params = instance->Ext<clap::PluginParams>(clap::ExtParams);
    // Filled with letters, so the zero found at the end can only have been written by the plug-in.
    // The text for -12 does not fit into three characters and a terminator; the call must fail and
    // still leave the buffer terminated.
    char tiny[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(params->valueToText(&instance->Plugin(), 8, -12.0, tiny, sizeof tiny));
    EXPECT_EQ(tiny[3], '\0');
}

// A text shows the value the slider takes (Output moves in 0.5 dB steps), a
// plus sign is read as people type it, and no answer passes a range's end,
// where the slider's rounding to its step lands a hair beyond it.
TEST_F(ClapDescription, TextsAndValuesKeepToTheStepAndTheRange) {
    EXPECT_EQ(instance->Text(8, -3.46), "-3.50 dB");
    EXPECT_EQ(instance->Text(8, 2.74), "2.50 dB");
    EXPECT_EQ(instance->FromText(8, "+3"), 3.0);
    EXPECT_EQ(instance->FromText(8, "+3 dB"), 3.0);
    EXPECT_FALSE(instance->FromText(8, "+-3").has_value());
    EXPECT_FALSE(instance->FromText(8, "++3").has_value());
    EXPECT_FALSE(instance->FromText(8, "+").has_value());
    for (std::uint32_t index = 0; index < PreampParameters.size(); ++index) {
        const PreampParameter& parameter = PreampParameters[index];
        SCOPED_TRACE(std::string(parameter.name));
        for (const double end : {parameter.min, parameter.max}) {
            const std::optional<double> read = instance->FromText(index, *instance->Text(index, end));
            ASSERT_TRUE(read.has_value());
            EXPECT_GE(*read, parameter.min);
            EXPECT_LE(*read, parameter.max);
            instance->Flush({{0, index, end}});
            EXPECT_GE(*instance->Value(index), parameter.min);
            EXPECT_LE(*instance->Value(index), parameter.max);
        }
    }
    EXPECT_EQ(instance->FromText(0, "100"), 100.0);
    instance->Flush({{0, 0, 100}});
    EXPECT_EQ(instance->Value(0), 100.0);
}

}  // namespace
