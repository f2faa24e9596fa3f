// Parameters from the command line: by name or index, in display units or
// normalised, read back through --list-params; and the state that
// --save-state writes brings the sound back with --load-state.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

struct ParameterCase {
    const char* setting;
    int index;
    const char* display;  // what the plug-in shows afterwards
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.setting; }

class ParameterSetting : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterSetting, ShowsTheRequestedValue) {
    ScratchDirectory scratch;
    const RunResult run = runRender(scratch, {"-p", GetParam().setting, "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listedParameter(run.out, GetParam().index).display, GetParam().display) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Grombler, ParameterSetting,
                         testing::Values(ParameterCase{"Output=-6", 8, "-6.00"},
                                         ParameterCase{"8=-6", 8, "-6.00"},
                                         ParameterCase{"output = -6.0", 8, "-6.00"},
                                         ParameterCase{"Output=24", 8, "24.00"},
                                         ParameterCase{"Output=-24", 8, "-24.00"},
                                         ParameterCase{"Input HP Resonance=-16", 1, "-16.00"},
                                         ParameterCase{"Gain=0.15", 2, "0.15"},
                                         ParameterCase{"Gain=0.153", 2, "0.15"},
                                         ParameterCase{"Stages=7", 3, "7.00"},
                                         ParameterCase{"Oversample=4x", 9, "4x"},
                                         ParameterCase{"Oversample=off", 9, "Off"},
                                         ParameterCase{"9=8X", 9, "8x"},
                                         ParameterCase{"Standby=standby", 4, "Standby"},
                                         ParameterCase{"Midddle=@0", 6, "0.00"},
                                         ParameterCase{"Gain=@1", 2, "1.00"}));

// A normalised value reaches the plug-in as given.
TEST(ParameterNormalised, IsPassedThrough) {
    ScratchDirectory scratch;
    const RunResult run = runRender(scratch, {"-p", "Bass=@0.25", "-p", "Input HP Cutoff=@0.75", "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_DOUBLE_EQ(listedParameter(run.out, 5).normalised, 0.25);
    EXPECT_DOUBLE_EQ(listedParameter(run.out, 0).normalised, 0.75);
}

TEST(ParameterList, ShowsEveryParameterWithNameLabelDisplayAndValue) {
    ScratchDirectory scratch;
    const RunResult run = runRender(scratch, {"--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Row {
        int index;
        const char* name;
        const char* label;
        const char* display;
        double normalised;
    };
    const Row rows[] = {{0, "Input HP Cutoff", "", "50.00", 0.5}, {1, "Input HP Resonance", "dB", "0.00", 0.5},
                        {3, "Stages", "", "9.00", 0.8},           {4, "Standby", "", "ON", 1.0},
                        {6, "Midddle", "", "0.50", 0.5},          {8, "Output", "dB", "0.00", 0.5},
                        {9, "Oversample", "", "8x", 1.0}};
    for (const Row& row : rows) {
        const ListedParameter listed = listedParameter(run.out, row.index);
        EXPECT_NE(listed.line.find(row.name), std::string::npos) << listed.line;
        if (*row.label != '\0') {
            EXPECT_NE(listed.line.find(std::string(" ") + row.label + " "), std::string::npos) << listed.line;
        }
        EXPECT_EQ(listed.display, row.display);
        EXPECT_NEAR(listed.normalised, row.normalised, 1e-6);
    }
    EXPECT_EQ(listedParameter(run.out, 10).line, "");
}

// Saved with one sound, rendered later with everything else at its default:
// the loaded state gives back the first sound exactly. (The chunk holds
// 32-bit floats, so the settings are ones a float carries exactly.)
TEST(ParameterState, ChunkRoundTripRestoresTheSound) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 9600), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::string in = (scratch / "in.wav").string();
    const std::string state = (scratch / "crunch.state").string();
    const std::vector<std::string> crunch = {"-p", "Gain=0.5", "-p", "Stages=6", "-p", "Treble=0.75", "-p", "Oversample=2x"};

    std::vector<std::string> saving = {in, "-o", (scratch / "set.wav").string(), "--save-state", state};
    saving.insert(saving.end(), crunch.begin(), crunch.end());
    ASSERT_EQ(runRender(scratch, saving).exitCode, 0);
    ASSERT_EQ(runRender(scratch, {in, "-o", (scratch / "default.wav").string()}).exitCode, 0);
    const RunResult loaded = runRender(scratch, {in, "-o", (scratch / "loaded.wav").string(), "--load-state", state});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;

    const Audio set = readAudio(scratch / "set.wav");
    EXPECT_NE(set.samples, readAudio(scratch / "default.wav").samples);
    EXPECT_EQ(set.samples, readAudio(scratch / "loaded.wav").samples);
    EXPECT_EQ(std::filesystem::file_size(state), 260u);  // the plug-in's own chunk, as it gave it
}

// A plug-in without chunks gets its parameter values saved instead.
TEST(ParameterState, PluginWithoutChunksRoundTripsItsParameters) {
    ScratchDirectory scratch;
    const std::string state = (scratch / "fixture.state").string();
    ASSERT_EQ(runRender(scratch, {"-P", FIXTURE_MAIN_ONLY, "-p", "Level=@0.25", "--save-state", state}).exitCode, 0);
    const RunResult loaded = runRender(scratch, {"-P", FIXTURE_MAIN_ONLY, "--load-state", state, "--list-params"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_DOUBLE_EQ(listedParameter(loaded.out, 0).normalised, 0.25);
    EXPECT_EQ(listedParameter(loaded.out, 0).display, "0.50");
}

}  // namespace
