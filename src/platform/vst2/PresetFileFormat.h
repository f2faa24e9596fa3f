// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x preset file formats, so that presets move between the programs
// here and other hosts: a program (.fxp) holds one program as the plug-in's
// opaque chunk or as its list of normalised parameter values; a bank (.fxb)
// every program, as a chunk or as a list of programs. Both are big-endian and
// carry the plug-in's unique id. This is the byte layout; what a program or
// plug-in does with the contents is its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace presetfile {

// A file that cannot be read, is no preset, is damaged or is another
// plug-in's; the message is one sentence naming the file.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

constexpr std::uint32_t FourCharacters(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

constexpr std::uint32_t FileMagic = FourCharacters("CcnK");
constexpr std::uint32_t ProgramParameters = FourCharacters("FxCk");
constexpr std::uint32_t ProgramChunk = FourCharacters("FPCh");
constexpr std::uint32_t BankPrograms = FourCharacters("FxBk");
constexpr std::uint32_t BankChunk = FourCharacters("FBCh");
constexpr std::size_t ProgramNameBytes = 28;
constexpr std::size_t BankReservedBytes = 128;

// A unique id as its four characters ('GM10'), dots for unprintable bytes.
std::string UniqueIdText(std::int32_t id);

class Writer {
public:
    void u32(std::uint32_t value);
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value);
    void text(const std::string& value, std::size_t size);
    void raw(const std::vector<std::uint8_t>& value) { bytes.insert(bytes.end(), value.begin(), value.end()); }
    // The size field after the magic counts every byte that follows it.
    void fillSize(std::size_t at);

    std::vector<std::uint8_t> bytes;
};

// Reads fields in order; every read past the end, and damaged(), throws
// FileError naming the file as a damaged preset file.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) : bytes_(bytes), path_(path) {}

    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32();
    std::string text(std::size_t size);
    std::vector<std::uint8_t> raw(std::size_t size);
    void skip(std::size_t size);
    [[noreturn]] void damaged(const std::string& what) const;

private:
    void need(std::size_t size) const;

    const std::vector<std::uint8_t>& bytes_;
    const std::filesystem::path& path_;
    std::size_t position_ = 0;
};

struct Header {
    std::uint32_t kind;
    std::int32_t version;
    std::uint32_t id;
    std::int32_t count;  // parameters of a program, programs of a bank
};

// The whole file, refusing one too large to be a preset.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
// The common start of programs and banks, refused (FileError) when it is not
// one or is for another plug-in than ourId.
Header ReadHeader(Reader& in, std::int32_t ourId, const std::filesystem::path& path);
// The opaque chunk of a program's chunk, checked to be there and not empty.
std::vector<std::uint8_t> ReadChunk(Reader& in);

// The chunk of an .fxp that holds its program as a chunk, for a program that
// keeps its whole state as one (FileError for any other file).
std::vector<std::uint8_t> ReadProgramChunk(const std::filesystem::path& path, std::int32_t ourId);

// An .fxp holding one program as a chunk, as ReadProgramChunk reads it.
std::vector<std::uint8_t> ProgramChunkFile(const std::string& programName, std::int32_t ourId, std::int32_t version,
                                           std::int32_t parameterCount, const std::vector<std::uint8_t>& chunk);

}  // namespace presetfile
