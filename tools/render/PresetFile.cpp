#include "PresetFile.h"

#include "OutputFile.h"
#include "PluginInstance.h"
#include "RenderError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// No preset comes near this; a bigger file is not a preset.
constexpr std::uintmax_t kMaxPresetBytes = 64u << 20;

constexpr std::uint32_t fourCharacters(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

constexpr std::uint32_t kFileMagic = fourCharacters("CcnK");
constexpr std::uint32_t kProgramParameters = fourCharacters("FxCk");
constexpr std::uint32_t kProgramChunk = fourCharacters("FPCh");
constexpr std::uint32_t kBankPrograms = fourCharacters("FxBk");
constexpr std::uint32_t kBankChunk = fourCharacters("FBCh");
constexpr std::size_t kProgramNameBytes = 28;
constexpr std::size_t kBankReservedBytes = 128;

class Writer {
public:
    void u32(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void text(const std::string& value, std::size_t size) {
        std::vector<std::uint8_t> field(size, 0);
        std::copy_n(value.begin(), std::min(value.size(), size - 1), field.begin());
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    void raw(const std::vector<std::uint8_t>& value) { bytes.insert(bytes.end(), value.begin(), value.end()); }
    // The size field after the magic counts every byte that follows it.
    void fillSize(std::size_t at) {
        const auto size = static_cast<std::uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    }

    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) : bytes_(bytes), path_(path) {}

    std::uint32_t u32() {
        need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | bytes_[position_++];
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() {
        const std::uint32_t bits = u32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text(std::size_t size) {
        need(size);
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + position_);
        position_ += size;
        return std::string(start, strnlen(start, size));
    }
    std::vector<std::uint8_t> raw(std::size_t size) {
        need(size);
        std::vector<std::uint8_t> value(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                        bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + size));
        position_ += size;
        return value;
    }
    void skip(std::size_t size) {
        need(size);
        position_ += size;
    }
    [[noreturn]] void damaged(const std::string& what) const {
        throw RenderError("damaged preset file " + path_.string() + ": " + what);
    }

private:
    void need(std::size_t size) const {
        if (bytes_.size() - position_ < size) damaged("it ends early");
    }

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

// The common start of programs and banks, with the plug-in's id checked.
Header readHeader(Reader& in, const PluginInstance& plugin, const std::filesystem::path& path) {
    if (in.u32() != kFileMagic) throw RenderError(path.string() + " is not a VST preset (.fxp) or bank (.fxb)");
    in.u32();  // the size: some hosts write it wrong, so the contents' own sizes are what count
    Header header{in.u32(), in.i32(), 0, 0};
    header.id = in.u32();
    in.i32();  // the plug-in's version when it wrote the file
    header.count = in.i32();
    const auto ours = static_cast<std::uint32_t>(plugin.uniqueId());
    if (header.id != ours) {
        throw RenderError("preset " + path.string() + " is for another plug-in (id " +
                          uniqueIdText(static_cast<vst2::Int32>(header.id)) + "; this one is " +
                          uniqueIdText(plugin.uniqueId()) + ")");
    }
    if (header.count < 0) in.damaged("a negative count");
    return header;
}

void applyChunk(PluginInstance& plugin, Reader& in, PluginInstance::ChunkScope scope,
                const std::filesystem::path& path) {
    if (!plugin.hasChunks()) {
        throw RenderError("preset " + path.string() + " holds a chunk, but the plug-in does not take chunks");
    }
    const std::int32_t size = in.i32();
    if (size <= 0) in.damaged("an empty chunk");
    if (!plugin.setChunk(in.raw(static_cast<std::size_t>(size)), scope))
        in.damaged("the plug-in does not take its state");
}

// The parameter values of a program, each checked before any is set.
std::vector<float> readParameters(const PluginInstance& plugin, Reader& in, std::int32_t count) {
    if (count > plugin.parameters().count()) in.damaged("more parameters than the plug-in has");
    std::vector<float> values;
    for (std::int32_t i = 0; i < count; ++i) {
        values.push_back(in.f32());
        if (!(values.back() >= 0.0f && values.back() <= 1.0f)) in.damaged("a parameter value outside 0 .. 1");
    }
    return values;
}

void applyProgram(PluginInstance& plugin, Reader& in, const Header& header, const std::filesystem::path& path) {
    const std::string name = in.text(kProgramNameBytes);
    if (header.kind == kProgramChunk) {
        applyChunk(plugin, in, PluginInstance::ChunkScope::Program, path);
    } else if (header.kind == kProgramParameters) {
        const std::vector<float> values = readParameters(plugin, in, header.count);
        for (std::size_t i = 0; i < values.size(); ++i) plugin.parameters().set(static_cast<int>(i), values[i]);
    } else {
        in.damaged("an unknown program kind " + uniqueIdText(static_cast<vst2::Int32>(header.kind)));
    }
    plugin.setProgramName(name);
}

void applyBank(PluginInstance& plugin, Reader& in, const Header& header, const std::filesystem::path& path) {
    std::int32_t current = 0;
    if (header.version >= 2) {
        current = in.i32();
        in.skip(kBankReservedBytes - 4);
    } else {
        in.skip(kBankReservedBytes);
    }
    if (header.kind == kBankChunk) {
        applyChunk(plugin, in, PluginInstance::ChunkScope::Bank, path);
        return;
    }
    if (header.kind != kBankPrograms)
        in.damaged("an unknown bank kind " + uniqueIdText(static_cast<vst2::Int32>(header.kind)));
    // Programs beyond the plug-in's own are read (the file is checked whole)
    // but have nowhere to go.
    const int programs = std::max(1, plugin.numPrograms());
    for (std::int32_t program = 0; program < header.count; ++program) {
        const Header inner = readHeader(in, plugin, path);
        if (inner.kind != kProgramParameters) in.damaged("a bank program that is not a parameter list");
        if (program < programs) {
            plugin.setProgram(program);
            applyProgram(plugin, in, inner, path);
        } else {
            in.text(kProgramNameBytes);
            readParameters(plugin, in, inner.count);
        }
    }
    plugin.setProgram(std::clamp(current, 0, programs - 1));
}

std::vector<std::uint8_t> readPresetFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) throw RenderError("cannot read preset file " + path.string());
    if (size > kMaxPresetBytes) throw RenderError("preset file too large: " + path.string());
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

void savePreset(PluginInstance& plugin, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> chunk =
        plugin.hasChunks() ? plugin.chunk(PluginInstance::ChunkScope::Program) : std::vector<std::uint8_t>();
    const bool asChunk = !chunk.empty();
    Writer out;
    out.u32(kFileMagic);
    out.u32(0);
    out.u32(asChunk ? kProgramChunk : kProgramParameters);
    out.i32(1);
    out.i32(plugin.uniqueId());
    out.i32(plugin.version());
    out.i32(plugin.parameters().count());
    out.text(plugin.programName(), kProgramNameBytes);
    if (asChunk) {
        out.i32(static_cast<std::int32_t>(chunk.size()));
        out.raw(chunk);
    } else {
        for (int i = 0; i < plugin.parameters().count(); ++i) out.f32(plugin.parameters().value(i));
    }
    out.fillSize(4);
    writeWholeFile(path, out.bytes.data(), out.bytes.size());
}

void loadPreset(PluginInstance& plugin, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readPresetFile(path);
    Reader in(bytes, path);
    const Header header = readHeader(in, plugin, path);
    if (header.kind == kBankPrograms || header.kind == kBankChunk) {
        applyBank(plugin, in, header, path);
    } else {
        applyProgram(plugin, in, header, path);
    }
}
