// Parameters from the command line: by name or index, in display units (with
// or without the unit, options in any case or by their number) or normalised,
// read back through --list-params. grombler-snapshot takes the same settings
// by the same names and indices.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <fstream>

namespace {

// Runs the render tool as a separate process with parameter settings and checks what it reports:
// its exit code, its error text and the rows of its listing. Each group of cases is a small struct
// fed to a parameterised test, so a new case needs only a new table entry. Accepted settings must
// exit with 0 and are read back by host index, whichever way the setting named the parameter;
// refused ones must exit with 2. No state passes between tests, since each one makes its own
// scratch directory and starts the tool afresh.
struct ParameterCase {
    const char* setting;
    int index;
    const char* display;  // what the plug-in shows afterwards
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.setting; }

class ParameterSetting : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterSetting, ShowsTheRequestedValue) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"-p", GetParam().setting, "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The display is compared as text, so the number of decimals counts: "-6" would not match
    // "-6.00".
    EXPECT_EQ(listedParameter(run.out, GetParam().index).display, GetParam().display) << run.out;
}

// Several spellings lead to one display. Gain=0.153 is accepted and shows as 0.15, since the
// display has two decimals, while Standby=off selects the option whose own text is "Standby". A
// value after @ is normalised, so Gain=@1 is the top of the range and shows 1.00.
INSTANTIATE_TEST_SUITE_P(
    Grombler, ParameterSetting,
    testing::Values(ParameterCase{"Output=-6", 8, "-6.00"}, ParameterCase{"8=-6", 8, "-6.00"},
                    ParameterCase{"output = -6.0", 8, "-6.00"}, ParameterCase{"Output=24", 8, "24.00"},
                    ParameterCase{"Output=-24", 8, "-24.00"}, ParameterCase{"Input HP Resonance=-16", 1, "-16.00"},
                    ParameterCase{"Gain=0.15", 2, "0.15"}, ParameterCase{"Gain=0.153", 2, "0.15"},
                    ParameterCase{"Stages=7", 3, "7.00"}, ParameterCase{"Oversample=4x", 9, "4x"},
                    ParameterCase{"Oversample=off", 9, "Off"}, ParameterCase{"9=8X", 9, "8x"},
                    ParameterCase{"Standby=standby", 4, "Standby"}, ParameterCase{"Midddle=@0", 6, "0.00"},
                    ParameterCase{"Gain=@1", 2, "1.00"}, ParameterCase{"Output=-6dB", 8, "-6.00"},
                    ParameterCase{"Output=-6 dB", 8, "-6.00"}, ParameterCase{"Output=+3.5DB", 8, "3.50"},
                    ParameterCase{"Standby=off", 4, "Standby"}, ParameterCase{"Standby=ON", 4, "ON"},
                    ParameterCase{"Standby=on", 4, "ON"}, ParameterCase{"Oversample=4", 9, "4x"},
                    ParameterCase{"Oversample=2", 9, "2x"}));

// Names as people type them: the usual spelling of Midddle, in any case; the
// LV2 symbols; a run of the name's words.
struct NameCase {
    // The name alone; the test appends the value.
    const char* typed;
    int index;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.typed; }

class ParameterNameAsTyped : public testing::TestWithParam<NameCase> {};

TEST_P(ParameterNameAsTyped, FindsTheParameterMeant) {
    ScratchDirectory scratch;
    // Zero differs from the defaults of the parameters named in these cases (0.5 for 0, 1 and 6,
    // and 1.0 for 9), so reading it back shows that the name reached the right parameter and was
    // not ignored.
    const ProgramResult run = runRender({"-p", std::string(GetParam().typed) + "=@0", "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_DOUBLE_EQ(listedParameter(run.out, GetParam().index).normalised, 0.0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Grombler, ParameterNameAsTyped,
                         testing::Values(NameCase{"middle", 6}, NameCase{"Middle", 6}, NameCase{"MIDDDLE", 6},
                                         NameCase{"hp cutoff", 0}, NameCase{"cutoff", 0}, NameCase{"hp_cutoff", 0},
                                         NameCase{"hp_resonance", 1}, NameCase{"Resonance", 1},
                                         NameCase{"input-hp-cutoff", 0}, NameCase{"oversample", 9}));

// A value the display shows exactly is set by the parameter's own straight
// line, not somewhere inside the stretch that displays it.
struct ExactCase {
    const char* setting;
    int index;
    // Expected position in the range 0 to 1, not the displayed number.
    double normalised;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.setting; }

class ParameterExact : public testing::TestWithParam<ExactCase> {};

TEST_P(ParameterExact, HitsTheValueItself) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"-p", GetParam().setting, "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // This allows only a few units in the last place, so a value that merely rounds to the same
    // display fails.
    EXPECT_DOUBLE_EQ(listedParameter(run.out, GetParam().index).normalised, GetParam().normalised) << run.out;
}

// Output runs from -24 to 24, so -6 lies at (-6 + 24) / 48 = 0.375. Gain starts at 0.1, which is
// why 0.1 gives 0 and 1 gives 1.
INSTANTIATE_TEST_SUITE_P(Grombler, ParameterExact,
                         testing::Values(ExactCase{"Gain=1", 2, 1.0}, ExactCase{"Gain=0.1", 2, 0.0},
                                         ExactCase{"Output=-6", 8, 0.375}, ExactCase{"Output=24", 8, 1.0},
                                         ExactCase{"Stages=10", 3, 1.0}, ExactCase{"Bass=0.25", 5, 0.25}));

struct RefusedCase {
    const char* setting;
    // A part of the expected error text, not the whole line.
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.setting; }

class ParameterRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ParameterRefused, NamesTheProblemAsAUsageError) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"-p", GetParam().setting, "--list-params"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Exactly one newline means one complete line: no usage text follows it and no second error.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// HP occurs in two names, so it is refused with both listed rather than settled by picking the
// first. A unit is checked against the parameter: dB suits Output but not Gain, which has none.
INSTANTIATE_TEST_SUITE_P(Grombler, ParameterRefused,
                         testing::Values(RefusedCase{"Gian=0.6", "did you mean Gain?"},
                                         RefusedCase{"HP=3", "fits Input HP Cutoff, Input HP Resonance"},
                                         RefusedCase{"Presence=3", "unknown parameter Presence (see --list-params)"},
                                         RefusedCase{"Stages=7.5", "no setting of parameter 3 (Stages) displays 7.5"},
                                         RefusedCase{"Output=-6 volts", "unknown unit 'volts' (its unit is dB)"},
                                         RefusedCase{"Gain=-6dB", "unknown unit 'dB' (it has none)"},
                                         RefusedCase{"Output=loud", "is not a number"},
                                         RefusedCase{"Oversample=3", "not an option"}));

// The snapshot tool reads settings with the same module: by the same host
// index or name they draw the same panel, and what render refuses it refuses.
#ifdef SNAPSHOT_BINARY
TEST(SnapshotParameters, AgreeWithRender) {
    ScratchDirectory scratch;
    const std::string byIndex = (scratch / "index.png").string();
    const std::string byName = (scratch / "name.png").string();
    // Under the leak checker, fontconfig's own caches (kept to the end by
    // design) are not the tool's leaks.
    std::ofstream(scratch / "leaks.supp") << "leak:libfontconfig\n";
    // The suppression file must be complete before the tool starts; the temporary stream above
    // closes it at the end of its statement.
    const std::vector<std::string> environment = {"LSAN_OPTIONS=suppressions=" + (scratch / "leaks.supp").string()};
    const auto snapshot = [&](const std::vector<std::string>& args) {
        std::vector<std::string> command = {SNAPSHOT_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        return runProgram(command, environment);
    };
    // The two runs differ in option, in naming and in the unit, yet ask for the same values. They
    // write to separate files so that both images remain for the comparison.
    const ProgramResult index = snapshot({"-o", byIndex, "--set", "3=7", "--set", "8=-6dB"});
    const ProgramResult name = snapshot({"-o", byName, "--param", "Stages=7", "--param", "Output=-6"});
    ASSERT_EQ(index.exitCode, 0) << index.err;
    ASSERT_EQ(name.exitCode, 0) << name.err;
    const auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // Whole files are compared, not pixels, so the PNG output must be the same from run to run; a
    // time stored in it would break this.
    EXPECT_EQ(bytes(byIndex), bytes(byName));
    // The runs from here on may reuse this path, because the comparison is already done.
    const ProgramResult refused = snapshot({"-o", byName, "--param", "Stages=7.5"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("no setting of parameter 3 (Stages) displays 7.5"), std::string::npos) << refused.err;
    EXPECT_EQ(snapshot({"-o", byName, "--param", "Gain=@0.5"}).exitCode, 0);
    // A bad command line is a usage error, as in grombler-render.
    const ProgramResult misspelt = snapshot({"--ouput", byName});
    EXPECT_EQ(misspelt.exitCode, 2);
    EXPECT_NE(misspelt.err.find("did you mean --output?"), std::string::npos) << misspelt.err;
    // An empty command line is a usage error too.
    EXPECT_EQ(snapshot({}).exitCode, 2);
}
#endif

// A normalised value reaches the plug-in as given.
TEST(ParameterNormalised, IsPassedThrough) {
    ScratchDirectory scratch;
    // Two settings in one run, each read back below, show that a later -p does not displace an
    // earlier one.
    const ProgramResult run = runRender({"-p", "Bass=@0.25", "-p", "Input HP Cutoff=@0.75", "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_DOUBLE_EQ(listedParameter(run.out, 5).normalised, 0.25);
    EXPECT_DOUBLE_EQ(listedParameter(run.out, 0).normalised, 0.75);
}

TEST(ParameterList, ShowsEveryParameterWithNameLabelDisplayAndValue) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Row {
        int index;
        const char* name;
        const char* label;
        const char* display;
        double normalised;
    };
    // The values of a plug-in nobody has touched, for a selection of its parameters. A changed
    // default must be changed here as well.
    const Row rows[] = {{0, "Input HP Cutoff", "", "50.00", 0.5}, {1, "Input HP Resonance", "dB", "0.00", 0.5},
                        {3, "Stages", "", "9.00", 0.8},           {4, "Standby", "", "ON", 1.0},
                        {6, "Midddle", "", "0.50", 0.5},          {8, "Output", "dB", "0.00", 0.5},
                        {9, "Oversample", "", "8x", 1.0}};
    for (const Row& row : rows) {
        const ListedParameter listed = listedParameter(run.out, row.index);
        EXPECT_NE(listed.line.find(row.name), std::string::npos) << listed.line;
        // An empty label would turn the search below into one for two spaces, which says nothing
        // about the label.
        if (*row.label != '\0') {
            EXPECT_NE(listed.line.find(std::string(" ") + row.label + " "), std::string::npos) << listed.line;
        }
        EXPECT_EQ(listed.display, row.display);
        // A tolerance is needed because 0.8 has no exact binary form: as a 32-bit float it is off
        // by about 1.2e-8, too much for EXPECT_DOUBLE_EQ.
        EXPECT_NEAR(listed.normalised, row.normalised, 1e-6);
    }
    // Indices run from 0 to 9, so 10 is the first that must have no row.
    EXPECT_EQ(listedParameter(run.out, 10).line, "");
}

// The cutoff shows 0..100 to hosts; the listing and --info say the corner
// the filter runs at.
TEST(ParameterList, SaysTheHighPassCornerInHertz) {
    ScratchDirectory scratch;
    const ProgramResult listed = runRender({"-p", "cutoff=0", "--list-params"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The leading space keeps a corner such as 120 Hz from matching.
    EXPECT_NE(listedParameter(listed.out, 0).line.find(" 20 Hz"), std::string::npos) << listed.out;
    const ProgramResult info = runRender({"--info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // Here no parameter is set: --info gives both ends of the range, each display value with its
    // corner.
    EXPECT_NE(info.out.find("0.00 (20 Hz)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("100.00 (20000 Hz)"), std::string::npos) << info.out;
}

}  // namespace
