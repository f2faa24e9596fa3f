// Every failure ends the same way: one line on stderr that names the
// problem, exit status 2 for a command line that asks for what cannot be and
// 1 for a failure, no output file (complete or partial) left in the output's
// directory, and every file that was there as it was.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

namespace {

// One command line and how it must fail. Each case runs in a directory of its own, so the rows of
// the table do not depend on their order.
struct ErrorCase {
    const char* name;
    // Only a leading "@/" is replaced, by inScratch(). The plain "@" in "Gain=@1.5" reaches the
    // program as it stands, where it marks a normalised value.
    std::vector<std::string> args;  // "@" stands for the scratch directory
    // Matched as a substring, so a case can leave out paths and other wording that varies from run
    // to run.
    const char* message;            // part of the one line on stderr
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Turns "@/out.wav" into the path of out.wav in the scratch directory, and a bare "@/" into the
// directory itself. Arguments such as "-o", "-" or "Output=30" pass through unchanged.
std::vector<std::string> inScratch(const ScratchDirectory& scratch, const std::vector<std::string>& args) {
    std::vector<std::string> resolved;
    // Taken by value because the argument is edited in place, while the table's own strings are
    // const.
    for (std::string arg : args) {
        if (arg.rfind("@/", 0) == 0) arg = (scratch / arg.substr(2)).string();
        resolved.push_back(arg);
    }
    return resolved;
}

// Binary mode keeps the bytes exact, which damageTheMiddle() needs when it writes them back. A
// file that cannot be opened reads as an empty string, not as an error.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Maps each file name to its bytes, so comparing two of these maps shows a file that was added,
// removed or altered in a single check.
std::map<std::string, std::string> contentsOf(const ScratchDirectory& scratch) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : scratch.files()) contents[name] = contentsOf(scratch / name);
    return contents;
}

// The first bytes of an audio file, as if the disk had filled up or the
// copy been cut off.
void cutShort(const std::filesystem::path& path) {
    // Only the end is lost. The header survives and still promises the full length, so the file
    // opens normally and the shortage shows only once its samples are read.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// A FLAC file with bytes spoilt in the middle, as a bad sector leaves it.
void damageTheMiddle(const std::filesystem::path& path) {
    // The whole file is read before the output stream is opened further down, because opening it
    // for writing empties it.
    std::string bytes = contentsOf(path);
    // Inverting the bits changes each of the 16 bytes whatever it held, which a fixed value could
    // not promise. The length stays the same and the header at the front is untouched. The file
    // must have at least 32 bytes, or the loop would run past the end.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes a response that is valid but for one sample: an impulse at 0, silence, and the unusable
// value at 100. The value lies away from the start, so checking only the first samples would not
// find it. Float format is needed for NaN or infinity to survive in the file.
void writeResponseHolding(const std::filesystem::path& path, float unusable) {
    Audio response{1, 48000, std::vector<float>(256, 0.0f)};
    response.samples[0] = 1.0f;
    response.samples[100] = unusable;
    writeAudio(path, response, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

// Has no state of its own; the test body builds what it needs, so that the snapshot can be taken
// at the right moment.
class RenderErrors : public testing::TestWithParam<ErrorCase> {};

// Each case gets the full set of files, whether it uses them or not. The test then takes a
// snapshot, runs the program once and expects the status, the message, a single line on stderr and
// an unchanged directory.
TEST_P(RenderErrors, ReportOneLineAndLeaveNoOutput) {
    ScratchDirectory scratch;
    writeAudio(scratch / "mono.wav", testSignal(1, 48000, 2048), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "stereo.wav", testSignal(2, 48000, 2048), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // One channel more than the plug-in's two inputs, and more than the stereo and mono outputs
    // that the response cases ask for.
    writeAudio(scratch / "three.wav", testSignal(3, 48000, 2048), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Cut to half its size below, it keeps a header for 48000 frames with only about 24000 behind
    // it. The same file serves as an input and as a response.
    writeAudio(scratch / "cut.wav", testSignal(1, 48000, 48000), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    cutShort(scratch / "cut.wav");
    // Long enough that the middle falls among the encoded audio frames, well clear of the metadata
    // at the start.
    writeAudio(scratch / "damaged.flac", testSignal(1, 48000, 96000), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    damageTheMiddle(scratch / "damaged.flac");
    writeResponseHolding(scratch / "nan-ir.wav", std::numeric_limits<float>::quiet_NaN());
    writeResponseHolding(scratch / "infinite-ir.wav", std::numeric_limits<float>::infinity());
    std::ofstream(scratch / "text.wav") << "this is not audio\n";
    // Has to come after the last file is written and the damage is done, or the test's own changes
    // would count as the program's.
    const std::map<std::string, std::string> before = contentsOf(scratch);

    const ProgramResult run = runRender(inScratch(scratch, GetParam().args));
    EXPECT_EQ(run.exitCode, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Exactly one newline: a second message, a usage text after the error or a missing line end
    // would each fail.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Contents are compared and not just names, because several cases point the output at an
    // existing file, such as mono.wav when it is also the response. Overwriting it would leave the
    // list of names the same.
    EXPECT_EQ(contentsOf(scratch), before);
}

// Status 2 goes to requests that cannot be met as written, 1 to files and libraries that fail when
// used. Some rows sit right on an edge: index 10 is the first past the plug-in's 0 to 9, and
// "@/./out.wav" is another spelling of the output, so comparing the two as text would miss the
// clash. "@/stereo.wav/sub" cannot be made because its parent is a file. Names become test names,
// so they must be unique and hold only letters, digits and underscores.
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
        ErrorCase{"OutputDirectoryIsAFile", {"@/stereo.wav", "-O", "@/stereo.wav"}, "is not a directory", 2},
        ErrorCase{"OutputDirectoryCannotBeMade",
                  {"@/stereo.wav", "-O", "@/stereo.wav/sub"},
                  "cannot make output directory",
                  1},
        ErrorCase{"ChannelZero",
                  {"@/stereo.wav", "-c", "0", "-o", "@/out.wav"},
                  "--channel: Value 0 not in range 1 to 1024",
                  2},
        ErrorCase{"BlockSizeZero", {"@/stereo.wav", "-b", "0", "-o", "@/out.wav"}, "not in range 1 to 8192", 2},
        ErrorCase{"UnknownCommandLineOption", {"@/stereo.wav", "--loud", "-o", "@/out.wav"}, "--loud", 2},
        ErrorCase{"MisspelledOption", {"@/stereo.wav", "--ouput", "@/out.wav"}, "did you mean --output?", 2},
        ErrorCase{"NegativeTail", {"@/stereo.wav", "--tail", "-1", "-o", "@/out.wav"}, "--tail", 2},
        ErrorCase{"TailNotANumber", {"@/stereo.wav", "--tail", "nan", "-o", "@/three.wav"}, "not a finite number", 2},
        ErrorCase{"TailInfinite", {"@/stereo.wav", "--tail", "inf", "-o", "@/out.wav"}, "not a finite number", 2},
        ErrorCase{"PresetOverTheInput",
                  {"@/stereo.wav", "-o", "@/out.wav", "--save-preset", "@/stereo.wav"},
                  "is the input file",
                  2},
        ErrorCase{"PresetOverTheResponse",
                  {"@/mono.wav", "--ir", "@/stereo.wav", "--channels", "2", "-o", "@/out.wav", "--save-preset",
                   "@/stereo.wav"},
                  "is the impulse response",
                  2},
        ErrorCase{"OutputOverTheResponse",
                  {"@/stereo.wav", "--ir", "@/mono.wav", "-o", "@/mono.wav"},
                  "is the impulse response",
                  2},
        ErrorCase{"OutputOverTheLoadedPreset",
                  {"@/stereo.wav", "--load-preset", "@/text.wav", "-o", "@/text.wav"},
                  "is the preset file",
                  2},
        ErrorCase{"PresetOverTheAudioOutput",
                  {"@/mono.wav", "-o", "@/out.wav", "--save-preset", "@/./out.wav"},
                  "the preset output",
                  2},
        ErrorCase{"TooManyChannelsForMp3",
                  {"@/three.wav", "--dry", "-o", "@/out.mp3"},
                  "an mp3 file cannot hold 3 channels at 48000 Hz",
                  2},
        ErrorCase{"BatchOutputOverAnInput", {"@/stereo.wav", "@/mono.wav", "-O", "@/"}, "is the input file", 2},
        ErrorCase{"InputCutShort", {"@/cut.wav", "-o", "@/out.wav"}, "ends early", 1},
        ErrorCase{"InputWithADamagedFrame", {"@/damaged.flac", "-o", "@/out.wav"}, "ends early", 1},
        ErrorCase{"ResponseCutShort", {"@/mono.wav", "--ir", "@/cut.wav", "-o", "@/out.wav"}, "ends early", 1},
        ErrorCase{"ResponseNotANumber", {"@/mono.wav", "--ir", "@/nan-ir.wav", "-o", "@/out.wav"}, "not a number", 1},
        ErrorCase{"ResponseInfinite", {"@/mono.wav", "--ir", "@/infinite-ir.wav", "-o", "@/out.wav"}, "infinite", 1},
        ErrorCase{"StereoResponseOnMonoOutput",
                  {"@/mono.wav", "--ir", "@/stereo.wav", "-o", "@/out.wav"},
                  "has 2 channels and the output 1",
                  2},
        ErrorCase{"ResponseWithMoreChannelsThanOutput",
                  {"@/mono.wav", "--channels", "2", "--ir", "@/three.wav", "-o", "@/out.wav"},
                  "has 3 channels and the output 2",
                  2},
        ErrorCase{"DryWithAParameter", {"@/mono.wav", "--dry", "-p", "Gain=banana", "-o", "@/out.wav"}, "--param", 2},
        ErrorCase{"DryWithAMissingPreset",
                  {"@/mono.wav", "--dry", "--load-preset", "@/absent.fxp", "-o", "@/out.wav"},
                  "--load-preset",
                  2},
        ErrorCase{"DryWithSavePreset",
                  {"@/mono.wav", "--dry", "--save-preset", "@/dry.fxp", "-o", "@/out.wav"},
                  "--save-preset",
                  2},
        ErrorCase{"WveChangesTheRate", {"@/mono.wav", "-o", "@/out.wve"}, "would store 8000 Hz", 2},
        ErrorCase{"XiChangesTheRate", {"@/mono.wav", "-o", "@/out.xi"}, "would store 44100 Hz", 2},
        ErrorCase{"HtkChangesTheRate", {"@/mono.wav", "-o", "@/out.htk"}, "would store 48076 Hz", 2},
        ErrorCase{"Sd2IsNotOffered", {"@/mono.wav", "-o", "@/out.sd2"}, "unknown output container 'sd2'", 2},
        ErrorCase{"PresetSavedAsABank", {"--save-preset", "@/bank.fxb"}, "not a bank", 2},
        ErrorCase{"StandardInputInABatch", {"-", "@/mono.wav", "-O", "@/"}, "standard input", 2},
        ErrorCase{"NothingToDo", {}, "nothing to do", 2}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
