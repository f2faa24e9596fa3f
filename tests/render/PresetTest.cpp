// Presets are VST preset files (.fxp, and .fxb banks on load), so they move
// between this tool and other hosts: the current program as the plug-in's
// chunk (or as its parameter list when it keeps no chunks), with the
// plug-in's id, which loading checks. Another plug-in's preset, a damaged
// file or anything else is refused with one line, never applied as a no-op.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t bigEndianAt(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

void appendBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string textAt(const Bytes& bytes, std::size_t at, std::size_t size) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

class Presets : public testing::Test {
protected:
    void SetUp() override {
        writeAudio(scratch / "in.wav", testSignal(1, 48000, 9600), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        in = (scratch / "in.wav").string();
        preset = (scratch / "crunch.fxp").string();
        std::vector<std::string> saving = {in, "-o", (scratch / "set.wav").string(), "--save-preset", preset};
        saving.insert(saving.end(), crunch.begin(), crunch.end());
        const ProgramResult saved = runRender(saving);
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        // Saying what was written, so that a typo in the path is seen at once.
        EXPECT_NE(saved.err.find("wrote preset " + preset), std::string::npos) << saved.err;
        ASSERT_EQ(runRender({in, "-o", (scratch / "default.wav").string()}).exitCode, 0);
    }

    ProgramResult renderWith(const std::string& file, const std::string& output) {
        return runRender({in, "-o", (scratch / output).string(), "--load-preset", file});
    }

    ScratchDirectory scratch;
    std::string in, preset;
    // Settings a 32-bit float carries exactly, so the sound comes back exactly.
    const std::vector<std::string> crunch = {"-p", "Gain=0.5",    "-p", "Stages=6",
                                             "-p", "Treble=0.75", "-p", "Oversample=2x"};
};

TEST_F(Presets, ProgramIsAnFxpWithTheChunkAndOurId) {
    const Bytes file = bytesOf(preset);
    ASSERT_GT(file.size(), 60u);
    EXPECT_EQ(textAt(file, 0, 4), "CcnK");
    EXPECT_EQ(bigEndianAt(file, 4), file.size() - 8);
    EXPECT_EQ(textAt(file, 8, 4), "FPCh");
    EXPECT_EQ(bigEndianAt(file, 12), 1u);
    EXPECT_EQ(textAt(file, 16, 4), "GM10");
    EXPECT_EQ(bigEndianAt(file, 24), 10u);               // parameters
    EXPECT_EQ(bigEndianAt(file, 56), file.size() - 60);  // the chunk's size, then the chunk
}

TEST_F(Presets, RoundTripRestoresTheSound) {
    const ProgramResult loaded = renderWith(preset, "loaded.wav");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    const Audio set = readAudio(scratch / "set.wav");
    EXPECT_NE(set.samples, readAudio(scratch / "default.wav").samples);
    EXPECT_EQ(set.samples, readAudio(scratch / "loaded.wav").samples);
}

// A bank holding the same chunk loads to the same sound.
TEST_F(Presets, ChunkBankLoads) {
    const Bytes program = bytesOf(preset);
    const Bytes chunk(program.begin() + 60, program.end());
    Bytes bank;
    for (char c : std::string("CcnK")) bank.push_back(static_cast<std::uint8_t>(c));
    appendBigEndian(bank, 0);  // the size, filled in below
    for (char c : std::string("FBCh")) bank.push_back(static_cast<std::uint8_t>(c));
    bank.insert(bank.end(), program.begin() + 12, program.begin() + 24);  // version, id, plug-in version
    appendBigEndian(bank, 1);                                             // programs
    bank.resize(bank.size() + 128, 0);
    appendBigEndian(bank, static_cast<std::uint32_t>(chunk.size()));
    bank.insert(bank.end(), chunk.begin(), chunk.end());
    const std::uint32_t size = static_cast<std::uint32_t>(bank.size() - 8);
    for (int i = 0; i < 4; ++i) bank[4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    writeBytes(scratch / "crunch.fxb", bank);

    const ProgramResult loaded = renderWith((scratch / "crunch.fxb").string(), "bank.wav");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(readAudio(scratch / "set.wav").samples, readAudio(scratch / "bank.wav").samples);
}

Bytes noise(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 7;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    return bytes;
}

// A program file (chunk size at 56, the chunk from 60) given another chunk.
void replaceChunk(Bytes& file, const Bytes& chunk) {
    file.resize(56);
    appendBigEndian(file, static_cast<std::uint32_t>(chunk.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    const auto size = static_cast<std::uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
}

// Every aligned float of the chunk equal to from becomes to (the preset sets
// Gain to 0.5, so Gain is among them).
void replaceFloats(Bytes& file, float from, float to) {
    for (std::size_t at = 60; at + 4 <= file.size(); at += 4) {
        if (std::memcmp(file.data() + at, &from, sizeof from) == 0) std::memcpy(file.data() + at, &to, sizeof to);
    }
}

struct BadPresetCase {
    const char* name;
    void (*spoil)(Bytes&);
    const char* message;
};

void PrintTo(const BadPresetCase& c, std::ostream* os) { *os << c.name; }

class BadPresets : public Presets, public testing::WithParamInterface<BadPresetCase> {};

TEST_P(BadPresets, AreRefusedWithOneLine) {
    Bytes file = bytesOf(preset);
    GetParam().spoil(file);
    writeBytes(scratch / "bad.fxp", file);
    const ProgramResult run = renderWith((scratch / "bad.fxp").string(), "out.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "out.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadPresets,
    testing::Values(
        BadPresetCase{"AnotherPluginsId", [](Bytes& b) { std::copy_n("Dfly", 4, b.begin() + 16); },
                      "is for another plug-in (id 'Dfly'; this one is 'GM10')"},
        BadPresetCase{"Truncated", [](Bytes& b) { b.resize(b.size() - 10); }, "damaged preset file"},
        BadPresetCase{"HeaderOnly", [](Bytes& b) { b.resize(30); }, "damaged preset file"},
        BadPresetCase{"RandomBytes", [](Bytes& b) { b = noise(b.size()); },
                      "is not a VST preset (.fxp) or bank (.fxb)"},
        BadPresetCase{"UnknownKind", [](Bytes& b) { std::copy_n("Junk", 4, b.begin() + 8); }, "unknown program kind"},
        BadPresetCase{"NegativeChunk", [](Bytes& b) { std::fill_n(b.begin() + 56, 4, 0xff); }, "damaged preset file"},
        // Well-formed files for our id whose chunk is no state of ours.
        BadPresetCase{"ChunkOfZeros", [](Bytes& b) { replaceChunk(b, Bytes(260, 0)); }, "damaged preset file"},
        BadPresetCase{"ChunkOfNoise", [](Bytes& b) { replaceChunk(b, noise(260)); }, "damaged preset file"},
        BadPresetCase{"ChunkOfOneByte", [](Bytes& b) { replaceChunk(b, Bytes(1, 0x2a)); }, "damaged preset file"},
        BadPresetCase{"ChunkHoldingNotANumber", [](Bytes& b) { replaceFloats(b, 0.5f, std::nanf("")); },
                      "damaged preset file"}),
    [](const testing::TestParamInfo<BadPresetCase>& info) { return info.param.name; });

// A plug-in without chunks gets its parameter values written as the list form.
TEST(ParameterListPreset, RoundTripsAPluginWithoutChunks) {
    ScratchDirectory scratch;
    const std::string preset = (scratch / "fixture.fxp").string();
    ASSERT_EQ(runRender({"-P", FIXTURE_MAIN_ONLY, "-p", "Level=@0.25", "--save-preset", preset}).exitCode, 0);
    const Bytes file = bytesOf(preset);
    ASSERT_GE(file.size(), 60u);
    EXPECT_EQ(textAt(file, 8, 4), "FxCk");
    const ProgramResult loaded = runRender({"-P", FIXTURE_MAIN_ONLY, "--load-preset", preset, "--list-params"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_DOUBLE_EQ(listedParameter(loaded.out, 0).normalised, 0.25);
    EXPECT_EQ(listedParameter(loaded.out, 0).display, "0.50");
}

// A bank of parameter-list programs, as hosts write them for plug-ins
// without chunks: the first program is the one that sounds; programs the
// plug-in has no room for are checked but go nowhere.
TEST(ParameterListPreset, BankOfProgramsLoadsTheFirst) {
    ScratchDirectory scratch;
    const std::string preset = (scratch / "fixture.fxp").string();
    ASSERT_EQ(runRender({"-P", FIXTURE_MAIN_ONLY, "--save-preset", preset}).exitCode, 0);
    const Bytes program = bytesOf(preset);
    Bytes bank;
    for (char c : std::string("CcnK")) bank.push_back(static_cast<std::uint8_t>(c));
    appendBigEndian(bank, 0);
    for (char c : std::string("FxBk")) bank.push_back(static_cast<std::uint8_t>(c));
    bank.insert(bank.end(), program.begin() + 12, program.begin() + 24);  // version, id, plug-in version
    appendBigEndian(bank, 2);                                             // programs
    bank.resize(bank.size() + 128, 0);
    for (float level : {0.25f, 0.75f}) {
        Bytes entry(program.begin(), program.begin() + 56);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &level, sizeof bits);
        appendBigEndian(entry, bits);
        bank.insert(bank.end(), entry.begin(), entry.end());
    }
    const std::uint32_t size = static_cast<std::uint32_t>(bank.size() - 8);
    for (int i = 0; i < 4; ++i) bank[4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    writeBytes(scratch / "fixture.fxb", bank);

    const ProgramResult loaded =
        runRender({"-P", FIXTURE_MAIN_ONLY, "--load-preset", (scratch / "fixture.fxb").string(), "--list-params"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_DOUBLE_EQ(listedParameter(loaded.out, 0).normalised, 0.25);
}

}  // namespace
