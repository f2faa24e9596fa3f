// SPDX-License-Identifier: GPL-3.0-or-later
// The factory bank wherever it reaches a user outside the plug-in: the .fxp
// files the build writes hold, for each preset, its name and exactly the
// state the instance saves after the preset's values arrive through the
// ordinary parameter path; grombler-render --list-presets names every preset
// in order with settings that, typed back as -p, give that same state; and
// --preset refuses what it cannot do.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PresetRender.h"
#include "ScratchDirectory.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The fields of a program .fxp that holds a chunk (big-endian header).
constexpr std::size_t FxIdOffset = 16;
// The fields join up: the name's 28 bytes end at 56 where the chunk size starts, and its 4 bytes
// end at 60 where the chunk starts.
constexpr std::size_t NameOffset = 28;
constexpr std::size_t NameBytes = 28;
constexpr std::size_t ChunkSizeOffset = 56;
constexpr std::size_t ChunkOffset = 60;

struct ProgramFile {
    std::string fxId;
    std::string name;
    Bytes chunk;
};

// Shifting makes the result independent of the machine's byte order: 00 00 01 02 gives 258. The
// caller makes sure that four bytes exist from the given offset.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// Reads the whole file and cuts it up by the offsets above. A bad file is recorded as a test
// failure and comes back with empty fields, so the caller's comparisons still run.
ProgramFile ReadProgramFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ProgramFile file;
    // The length is tested first, which keeps every fixed offset below inside the buffer. A file
    // that could not be opened reads as zero bytes and ends here too.
    if (bytes.size() < ChunkOffset || std::string(bytes.begin() + 8, bytes.begin() + 12) != "FPCh") {
        ADD_FAILURE() << path << " is not a program file holding a chunk";
        return file;
    }
    file.fxId.assign(bytes.begin() + FxIdOffset, bytes.begin() + FxIdOffset + 4);
    const auto name = bytes.begin() + NameOffset;
    // The name stops at its first zero byte, or takes all 28 bytes when there is none.
    file.name.assign(name, std::find(name, name + NameBytes, '\0'));
    const std::size_t size = BigEndian(bytes, ChunkSizeOffset);
    // A wrong size only records a failure, so the copy below is limited to the bytes really there.
    EXPECT_EQ(bytes.size(), ChunkOffset + size) << path;
    file.chunk.assign(bytes.begin() + ChunkOffset,
                      bytes.begin() + ChunkOffset + std::min(size, bytes.size() - ChunkOffset));
    return file;
}

// The state an instance saves once the preset's values arrived as changes.
Bytes InstanceState(const FactoryPreset& preset) {
    PreampInstance instance(48000);
    instance.Activate();
    ApplyFactoryPreset(instance, preset);
    return instance.SaveState();
}

std::filesystem::path PresetFile(const FactoryPreset& preset) {
    return std::filesystem::path(GROMBLER_FACTORY_PRESET_DIR) / (std::string(preset.name) + ".fxp");
}

TEST(FactoryPresetFiles, EachFileHoldsThePresetsNameAndTheStateItsValuesGive) {
    std::set<std::string> expected, written;
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        SCOPED_TRACE(std::string(preset.name));
        expected.insert(PresetFile(preset).filename().string());
        const ProgramFile file = ReadProgramFile(PresetFile(preset));
        EXPECT_EQ(file.fxId, "GM10");
        EXPECT_EQ(file.name, preset.name);
        EXPECT_EQ(file.chunk, InstanceState(preset));
    }
    // The loop above looks only for files the bank names. Listing the directory also finds surplus
    // ones, and comparing sets makes the listing order irrelevant.
    for (const auto& entry : std::filesystem::directory_iterator(GROMBLER_FACTORY_PRESET_DIR))
        if (entry.path().extension() == ".fxp") written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected) << "the build wrote a preset file the bank does not hold, or left one out";
}

// One line of --list-presets: the name in the first column, then the
// settings, comma-separated.
struct ListedPreset {
    std::string name;
    std::vector<std::string> settings;
};

// Splits each line by column rather than by the first space, so a preset name may itself contain
// spaces. The column is FactoryPresetNameLength characters and one more.
std::vector<ListedPreset> ParseList(const std::string& text) {
    std::vector<ListedPreset> listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        ListedPreset preset;
        std::string name = line.substr(0, std::min(line.size(), FactoryPresetNameLength + 1));
        // Strips the padding. For an all-blank column the search returns npos, and adding 1 wraps
        // to 0, which erases everything.
        name.erase(name.find_last_not_of(' ') + 1);
        preset.name = name;
        std::string rest = line.size() > FactoryPresetNameLength + 1 ? line.substr(FactoryPresetNameLength + 1) : "";
        // "A=1, B=2" yields "A=1" from 0 to 3, goes on at 5, finds no further separator and yields
        // "B=2"; start then becomes npos and ends the loop. A blank rest yields no settings.
        for (std::size_t start = rest.find_first_not_of(' '); start != std::string::npos;) {
            const std::size_t end = rest.find(", ", start);
            preset.settings.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? end : end + 2;
        }
        listed.push_back(preset);
    }
    return listed;
}

TEST(FactoryPresetList, NamesEveryPresetWithSettingsThatGiveItsState) {
    const ProgramResult list = runProgram({RENDER_BINARY, "--list-presets"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<ListedPreset> listed = ParseList(list.out);
    // The loop below indexes the bank and the list together, so their sizes must agree before it
    // starts.
    ASSERT_EQ(listed.size(), FactoryPresetBank().size()) << list.out;
    const ScratchDirectory scratch;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const FactoryPreset& preset = FactoryPresetBank()[i];
        SCOPED_TRACE(std::string(preset.name));
        EXPECT_EQ(listed[i].name, preset.name);
        ASSERT_EQ(listed[i].settings.size(), PreampParameters.size()) << list.out;
        std::vector<std::string> command{RENDER_BINARY, "-q", "--save-preset", (scratch / "typed.fxp").string()};
        for (const std::string& setting : listed[i].settings) {
            command.push_back("-p");
            command.push_back(setting);
        }
        const ProgramResult typed = runProgram(command);
        // Every round writes to the same typed.fxp, so a failed run must stop here, or the
        // previous preset's file would be compared.
        ASSERT_EQ(typed.exitCode, 0) << typed.err;
        EXPECT_EQ(ReadProgramFile(scratch / "typed.fxp").chunk, InstanceState(preset));
    }
}

// One command line to be refused: what labels the failure trace, and message is a fragment that
// the error output must contain.
struct RefusedCommand {
    const char* what;
    std::vector<std::string> arguments;
    const char* message;
};

TEST(FactoryPresetOption, RefusesWhatItCannotDoAsAUsageError) {
    const ScratchDirectory scratch;
    const std::string output = (scratch / "out.wav").string();
    // A file of the real bank, so that case is refused for combining two options and not for a
    // missing file.
    const std::string file = PresetFile(FactoryPresetBank().front()).string();
    const RefusedCommand cases[] = {
        {"an unknown name, with the nearest as a hint", {"--preset", "dom", "-o", output}, "did you mean \"Doom\""},
        {"a preset file as well", {"--preset", "Doom", "--load-preset", file, "-o", output}, "give one"},
        {"no plug-in to set it on", {"--dry", "--preset", "Doom", "-o", output}, "--preset cannot apply"},
        {"another plug-in's parameters", {"--plugin", FIXTURE_PLUGIN, "--preset", "Doom", "-o", output}, "has others"},
    };
    for (const RefusedCommand& refused : cases) {
        SCOPED_TRACE(refused.what);
        std::vector<std::string> command{RENDER_BINARY};
        command.insert(command.end(), refused.arguments.begin(), refused.arguments.end());
        const ProgramResult result = runProgram(command);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(refused.message), std::string::npos) << result.err;
        // The refusal has to come before the output is created. The cases share one path, so a
        // file left by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST(FactoryPresetOption, ANameInAnyCaseSetsThePresetAndParametersFollowIt) {
    const ScratchDirectory scratch;
    const ProgramResult result = runProgram({RENDER_BINARY, "-q", "--preset", "dOOM", "-p", "Output=-6dB",
                                             "--save-preset", (scratch / "doom.fxp").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The expected state is built from a copy of the bank's preset with only Output changed, as -p
    // should do after --preset. The lookup is dereferenced directly, so the bank must hold a
    // "Doom".
    FactoryPreset louder = *FactoryPresetNamed("Doom");
    louder.values[ParameterIndex("Output")] = -6;
    const ProgramFile file = ReadProgramFile(scratch / "doom.fxp");
    // The saved name has the bank's spelling, not the "dOOM" that was typed.
    EXPECT_EQ(file.name, "Doom");
    EXPECT_EQ(file.chunk, InstanceState(louder));
}

}  // namespace
