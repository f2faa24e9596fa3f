// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/vst2/PresetFileFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace presetfile {

namespace {

// No preset comes near this; a bigger file is not a preset.
constexpr std::uintmax_t MaxPresetBytes = 64u << 20;

}  // namespace

// Goes from the top byte down, so 0x474D3130 gives 'GM10' and 0x41420007 gives 'AB..'.
std::string UniqueIdText(std::int32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xff);
        // A byte of 0x80 or more becomes a dot whether char is signed (it is negative, below 0x20)
        // or unsigned (it is above 0x7e).
        text += (c >= 0x20 && c < 0x7f) ? c : '.';
    }
    return "'" + text + "'";
}

void Writer::u32(std::uint32_t value) {
    // Highest byte first: 0x01020304 is stored as 01 02 03 04, whatever the byte order of the
    // machine.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Writer::f32(float value) {
    std::uint32_t bits = 0;
    // Copies the bit pattern and does not convert the number: 1.0f becomes 0x3f800000 and is
    // stored as 3f 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void Writer::text(const std::string& value, std::size_t size) {
    std::vector<std::uint8_t> field(size, 0);
    // Copies at most size - 1 bytes, so the field always ends in a zero: of a 40-byte name in a
    // 28-byte field the first 27 bytes stay. The size must be at least 1, or size - 1 would wrap
    // around.
    std::copy_n(value.begin(), std::min(value.size(), size - 1), field.begin());
    bytes.insert(bytes.end(), field.begin(), field.end());
}

void Writer::fillSize(std::size_t at) {
    // Leaves out the bytes before the field and the 4 of the field itself, so it has to run after
    // the last write. A program file with a 10-byte chunk has 28 + 28 + 4 + 10 = 70 bytes; with
    // the field at 4 the size is 62.
    const auto size = static_cast<std::uint32_t>(bytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
}

std::uint32_t Reader::u32() {
    need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | bytes_[position_++];
    return value;
}

float Reader::f32() {
    const std::uint32_t bits = u32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Reader::text(std::size_t size) {
    need(size);
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + position_);
    // Moves past the whole field even when the text ends early, so that the next read starts at
    // the next field.
    position_ += size;
    // A field without a zero byte gives all its size bytes; strnlen does not look beyond them.
    return std::string(start, strnlen(start, size));
}

std::vector<std::uint8_t> Reader::raw(std::size_t size) {
    need(size);
    std::vector<std::uint8_t> value(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + size));
    position_ += size;
    return value;
}

void Reader::skip(std::size_t size) {
    need(size);
    position_ += size;
}

void Reader::damaged(const std::string& what) const {
    throw FileError("damaged preset file " + path_.string() + ": " + what);
}

void Reader::need(std::size_t size) const {
    // position_ never passes the end, because each read calls this first, so the subtraction
    // cannot wrap. Adding size to position_ instead could overflow for a huge size.
    if (bytes_.size() - position_ < size) damaged("it ends early");
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    // Not opened unless it is a regular file: a FIFO would block the read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw FileError("cannot read preset file " + path.string() + ": " + error.message());
    std::ifstream file(path, std::ios::binary);
    if (!file) throw FileError("cannot read preset file " + path.string());
    if (size > MaxPresetBytes) throw FileError("preset file too large: " + path.string());
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

Header ReadHeader(Reader& in, std::int32_t ourId, const std::filesystem::path& path) {
    if (in.u32() != FileMagic) throw FileError(path.string() + " is not a VST preset (.fxp) or bank (.fxb)");
    in.u32();  // the size: some hosts write it wrong, so the contents' own sizes are what count
    // Values in braces are evaluated from left to right, which keeps kind ahead of version as in
    // the file. The id and count are filled in below, after their own reads.
    Header header{in.u32(), in.i32(), 0, 0};
    header.id = in.u32();
    in.i32();  // the plug-in's version when it wrote the file
    header.count = in.i32();
    if (header.id != static_cast<std::uint32_t>(ourId)) {
        throw FileError("preset " + path.string() + " is for another plug-in (id " +
                        UniqueIdText(static_cast<std::int32_t>(header.id)) + "; this one is " + UniqueIdText(ourId) +
                        ")");
    }
    if (header.count < 0) in.damaged("a negative count");
    // The reader now stands at byte 28, after seven 4-byte fields, where the contents for this
    // kind begin.
    return header;
}

std::vector<std::uint8_t> ReadChunk(Reader& in) {
    const std::int32_t size = in.i32();
    // A stored size of 0x80000000 or more reads as negative and stops here, before the cast below
    // could make it enormous. A positive size beyond the end of the file is refused by raw.
    if (size <= 0) in.damaged("an empty chunk");
    return in.raw(static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> ReadProgramChunk(const std::filesystem::path& path, std::int32_t ourId) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    // The reader keeps references to bytes and path, so both must outlive it.
    Reader in(bytes, path);
    const Header header = ReadHeader(in, ourId, path);
    if (header.kind != ProgramChunk) {
        throw FileError("preset " + path.string() + " does not hold one program as a chunk (" +
                        UniqueIdText(static_cast<std::int32_t>(header.kind)) + "); give an .fxp saved by this effect");
    }
    // Read only to move past the name; the size of the chunk comes next.
    in.text(ProgramNameBytes);
    return ReadChunk(in);
}

std::vector<std::uint8_t> ProgramChunkFile(const std::string& programName, std::int32_t ourId, std::int32_t version,
                                           std::int32_t parameterCount, const std::vector<std::uint8_t>& chunk) {
    Writer out;
    out.u32(FileMagic);
    // Holds the place of the size, which fillSize(4) writes once everything after it is there.
    out.u32(0);
    out.u32(ProgramChunk);
    out.i32(1);
    out.i32(ourId);
    out.i32(version);
    out.i32(parameterCount);
    out.text(programName, ProgramNameBytes);
    // An empty chunk would make a file that ReadChunk refuses, so the caller has to rule it out,
    // as userpresets::Save does.
    out.i32(static_cast<std::int32_t>(chunk.size()));
    out.raw(chunk);
    out.fillSize(4);
    return out.bytes;
}

}  // namespace presetfile
