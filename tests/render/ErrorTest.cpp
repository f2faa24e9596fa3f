// Every failure ends the same way: one line on stderr that names the
// problem, a non-zero exit code, and no output file (complete or partial)
// left in the output's directory.
#include "RenderHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the scratch directory
    const char* message;            // part of the one line on stderr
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
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(scratch.files(), inputs);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RenderErrors,
    testing::Values(
        ErrorCase{"MissingInput", {"@/absent.wav", "-o", "@/out.wav"}, "input file not found"},
        ErrorCase{"UnreadableInput", {"@/text.wav", "-o", "@/out.wav"}, "cannot read input file"},
        ErrorCase{"OutputInMissingDirectory", {"@/stereo.wav", "-o", "@/no/such/dir/out.wav"}, "cannot write"},
        ErrorCase{"OutputIsADirectory", {"@/stereo.wav", "-o", "@/"}, "is a directory"},
        ErrorCase{"LibraryWithoutEntryPoint", {"-P", FIXTURE_NO_ENTRY, "@/stereo.wav", "-o", "@/out.wav"},
                  "no VSTPluginMain or main entry point"},
        ErrorCase{"NotALibrary", {"-P", "@/text.wav", "@/stereo.wav", "-o", "@/out.wav"}, "cannot load plug-in library"},
        ErrorCase{"MissingLibrary", {"-P", "@/absent.so", "@/stereo.wav", "-o", "@/out.wav"}, "plug-in library not found"},
        ErrorCase{"PluginRefuses", {"-P", FIXTURE_REFUSING, "@/stereo.wav", "-o", "@/out.wav"}, "refused"},
        ErrorCase{"UnknownParameterName", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Presence=3"}, "unknown parameter Presence"},
        ErrorCase{"UnknownParameterIndex", {"@/stereo.wav", "-o", "@/out.wav", "-p", "10=1"}, "unknown parameter index 10"},
        ErrorCase{"NotNameEqualsValue", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain"}, "is not NAME=VALUE"},
        ErrorCase{"DisplayValueAboveRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Output=30"}, "out of range"},
        ErrorCase{"DisplayValueBelowRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=0.05"}, "out of range"},
        ErrorCase{"DisplayValueBetweenSteps", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Output=-6.2"}, "no setting of"},
        ErrorCase{"NormalisedAboveRange", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=@1.5"}, "out of range"},
        ErrorCase{"NormalisedNotANumber", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Gain=@loud"}, "is not a number"},
        ErrorCase{"UnknownOption", {"@/stereo.wav", "-o", "@/out.wav", "-p", "Oversample=16x"}, "not an option"},
        ErrorCase{"MoreChannelsThanInputs", {"@/three.wav", "-o", "@/out.wav"}, "choose one with --channel"},
        ErrorCase{"ChosenChannelMissing", {"@/stereo.wav", "--channel", "3", "-o", "@/out.wav"}, "does not exist"},
        ErrorCase{"DoubleWithoutSupport",
                  {"-P", FIXTURE_MAIN_ONLY, "@/stereo.wav", "--precision", "double", "-o", "@/out.wav"},
                  "cannot process in double precision"},
        ErrorCase{"StateFileMissing", {"@/stereo.wav", "-o", "@/out.wav", "--load-state", "@/absent.state"},
                  "cannot read state file"},
        ErrorCase{"ChunkForPluginWithoutChunks",
                  {"-P", FIXTURE_MAIN_ONLY, "@/stereo.wav", "-o", "@/out.wav", "--load-state", "@/text.wav"},
                  "does not take chunks"},
        ErrorCase{"OutputCannotHoldSampleType", {"@/stereo.wav", "-o", "@/out.flac"}, "cannot hold"},
        ErrorCase{"InputWithoutOutput", {"@/stereo.wav"}, "no output file"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
