// Every failure ends the same way: one line on stderr that names the
// problem, exit status 2 for a command line that asks for what cannot be and
// 1 for a failure, and no output file (complete or partial) left in the
// output's directory.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <fstream>

namespace {

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the scratch directory
    const char* message;            // part of the one line on stderr
    int status;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> inScratch(const ScratchDirectory& scratch, const std::vector<std::string>& args) {
    std::vector<std::string> resolved;
    for (std::string arg : args) {
        if (arg.rfind("@/", 0) == 0) arg = (scratch / arg.substr(2)).string();
        resolved.push_back(arg);
    }
    return resolved;
}

class RenderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RenderErrors, ReportOneLineAndLeaveNoOutput) {
    ScratchDirectory scratch;
    writeAudio(scratch / "stereo.wav", testSignal(2, 48000, 2048), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "three.wav", testSignal(3, 48000, 2048), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::ofstream(scratch / "text.wav") << "this is not audio\n";
    const std::vector<std::string> inputs = scratch.files();

    const RunResult run = runRender(scratch, inScratch(scratch, GetParam().args));
    EXPECT_EQ(run.exitCode, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(scratch.files(), inputs);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RenderErrors,
    testing::Values(
        ErrorCase{"MissingInput", {"@/absent.wav", "-o", "@/out.wav"}, "input file not found", 1},
        ErrorCase{"UnreadableInput", {"@/text.wav", "-o", "@/out.wav"}, "cannot read input file", 1},
        ErrorCase{"OutputInMissingDirectory", {"@/stereo.wav", "-o", "@/no/such/dir/out.wav"}, "cannot write", 1},
        ErrorCase{"OutputIsADirectory", {"@/stereo.wav", "-o", "@/"}, "is a directory", 2},
        ErrorCase{"LibraryWithoutEntryPoint",
                  {"-P", FIXTURE_NO_ENTRY, "@/stereo.wav", "-o", "@/out.wav"},
                  "no VSTPluginMain or main entry point",
                  1},
        ErrorCase{
            "NotALibrary", {"-P", "@/text.wav", "@/stereo.wav", "-o", "@/out.wav"}, "cannot load plug-in library", 1},
        ErrorCase{
            "MissingLibrary", {"-P", "@/absent.so", "@/stereo.wav", "-o", "@/out.wav"}, "plug-in library not found", 1},
        ErrorCase{"PluginRefuses", {"-P", FIXTURE_REFUSING, "@/stereo.wav", "-o", "@/out.wav"}, "refused", 1},
        ErrorCase{"UnknownParameterName",
                  {"@/stereo.wav", "-o", "@/out.wav", "-p", "Presence=3"},
                  "unknown parameter Presence",
                  2},
        ErrorCase{"UnknownParameterIndex",
                  {"@/stereo.wav", "-o", "@/out.wav", "-p", "10=1"},
                  "unknown parameter index 10",
                  2},
        ErrorCase{"NotNameEqualsValue", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain"}, "is not NAME=VALUE", 2},
        ErrorCase{"DisplayValueAboveRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Output=30"}, "out of range", 2},
        ErrorCase{"DisplayValueBelowRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=0.05"}, "out of range", 2},
        ErrorCase{
            "DisplayValueBetweenSteps", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Output=-6.2"}, "no setting of", 2},
        ErrorCase{"NormalisedAboveRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=@1.5"}, "out of range", 2},
        ErrorCase{
            "NormalisedNotANumber", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=@loud"}, "is not a number", 2},
        ErrorCase{"UnknownOption", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Oversample=16x"}, "not an option", 2},
        ErrorCase{"MoreChannelsThanInputs", {"@/three.wav", "-o", "@/out.wav"}, "choose one with --channel", 2},
        ErrorCase{"ChosenChannelMissing", {"@/stereo.wav", "--channel", "3", "-o", "@/out.wav"}, "does not exist", 2},
        ErrorCase{"DoubleWithoutSupport",
                  {"-P", FIXTURE_MAIN_ONLY, "@/stereo.wav", "--precision", "double", "-o", "@/out.wav"},
                  "cannot process in double precision",
                  2},
        ErrorCase{"StateFileMissing",
                  {"@/stereo.wav", "-o", "@/out.wav", "--load-state", "@/absent.state"},
                  "cannot read preset file",
                  1},
        ErrorCase{"NotAPreset",
                  {"-P", FIXTURE_MAIN_ONLY, "@/stereo.wav", "-o", "@/out.wav", "--load-preset", "@/text.wav"},
                  "is not a VST preset",
                  1},
        ErrorCase{"InputWithoutOutput", {"@/stereo.wav"}, "no output file", 2},
        ErrorCase{
            "SeveralInputsWithoutDirectory", {"@/stereo.wav", "@/three.wav", "-o", "@/out.wav"}, "--output-dir", 2},
        ErrorCase{"OutputAndDirectory", {"@/stereo.wav", "-o", "@/out.wav", "-O", "@/"}, "not both", 2},
        ErrorCase{"MissingOutputDirectory", {"@/stereo.wav", "-O", "@/none"}, "output directory not found", 2},
        ErrorCase{"ChannelZero",
                  {"@/stereo.wav", "-c", "0", "-o", "@/out.wav"},
                  "--channel: Value 0 not in range 1 to 1024",
                  2},
        ErrorCase{"BlockSizeZero", {"@/stereo.wav", "-b", "0", "-o", "@/out.wav"}, "not in range 1 to 8192", 2},
        ErrorCase{"UnknownCommandLineOption", {"@/stereo.wav", "--loud", "-o", "@/out.wav"}, "--loud", 2},
        ErrorCase{"NegativeTail", {"@/stereo.wav", "--tail", "-1", "-o", "@/out.wav"}, "--tail", 2},
        ErrorCase{"NothingToDo", {}, "nothing to do", 2}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
