// SPDX-License-Identifier: GPL-3.0-or-later
#include "PresetFile.h"

#include "OutputFile.h"
#include "PluginInstance.h"
#include "RenderError.h"
#include "platform/vst2/PresetFileFormat.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace presetfile;

// Whether the plug-in takes chunks is settled before the chunk is read, so this case gets its own
// message instead of being reported as a damaged file.
void applyChunk(PluginInstance& plugin, Reader& in, PluginInstance::ChunkScope scope,
                const std::filesystem::path& path) {
    if (!plugin.hasChunks()) {
        throw RenderError("preset " + path.string() + " holds a chunk, but the plug-in does not take chunks");
    }
    if (!plugin.setChunk(ReadChunk(in), scope)) in.damaged("the plug-in does not take its state");
}

// The parameter values of a program, each checked before any is set.
std::vector<float> readParameters(const PluginInstance& plugin, Reader& in, std::int32_t count) {
    // Fewer values than the plug-in has parameters are accepted; applyProgram then leaves the
    // remaining parameters as they are.
    if (count > plugin.parameters().count()) in.damaged("more parameters than the plug-in has");
    std::vector<float> values;
    for (std::int32_t i = 0; i < count; ++i) {
        values.push_back(in.f32());
        // The test is written as a negation so that NaN fails too: every ordered comparison with
        // NaN is false, and "below 0 or above 1" would let it through.
        if (!(values.back() >= 0.0f && values.back() <= 1.0f)) in.damaged("a parameter value outside 0 .. 1");
    }
    return values;
}

void applyProgram(PluginInstance& plugin, Reader& in, const Header& header, const std::filesystem::path& path) {
    // The name precedes the data in the file, so it is read first, but it is set last, so that a
    // name the restored state brings along does not replace it.
    const std::string name = in.text(ProgramNameBytes);
    if (header.kind == ProgramChunk) {
        applyChunk(plugin, in, PluginInstance::ChunkScope::Program, path);
    } else if (header.kind == ProgramParameters) {
        // The whole list is read and checked before the first set(), so a bad value late in the
        // list does not leave this program half changed.
        const std::vector<float> values = readParameters(plugin, in, header.count);
        for (std::size_t i = 0; i < values.size(); ++i) plugin.parameters().set(static_cast<int>(i), values[i]);
    } else {
        in.damaged("an unknown program kind " + UniqueIdText(static_cast<std::int32_t>(header.kind)));
    }
    plugin.setProgramName(name);
}

void applyBank(PluginInstance& plugin, Reader& in, const Header& header, const std::filesystem::path& path) {
    std::int32_t current = 0;
    // From version 2 on, the first four bytes of the reserved block hold the current program. Both
    // branches consume BankReservedBytes in all, so the reader stands at the same place
    // afterwards.
    if (header.version >= 2) {
        current = in.i32();
        in.skip(BankReservedBytes - 4);
    } else {
        in.skip(BankReservedBytes);
    }
    // One chunk covers all programs, so there is no list to walk, and the current program read
    // above is not applied.
    if (header.kind == BankChunk) {
        applyChunk(plugin, in, PluginInstance::ChunkScope::Bank, path);
        return;
    }
    if (header.kind != BankPrograms)
        in.damaged("an unknown bank kind " + UniqueIdText(static_cast<std::int32_t>(header.kind)));
    // Programs beyond the plug-in's own are read (the file is checked whole)
    // but have nowhere to go.
    const int programs = std::max(1, plugin.numPrograms());
    for (std::int32_t program = 0; program < header.count; ++program) {
        const Header inner = ReadHeader(in, plugin.uniqueId(), path);
        if (inner.kind != ProgramParameters) in.damaged("a bank program that is not a parameter list");
        if (program < programs) {
            // Parameters, chunk and name all go to the current program, so it must be selected
            // before applyProgram runs.
            plugin.setProgram(program);
            applyProgram(plugin, in, inner, path);
        } else {
            in.text(ProgramNameBytes);
            readParameters(plugin, in, inner.count);
        }
    }
    // The loop leaves the last applied program selected, so the file's choice is restored here. It
    // is clamped to what the plug-in has: 7 with 3 programs becomes 2.
    plugin.setProgram(std::clamp(current, 0, programs - 1));
}

}  // namespace

void savePreset(PluginInstance& plugin, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> chunk =
        plugin.hasChunks() ? plugin.chunk(PluginInstance::ChunkScope::Program) : std::vector<std::uint8_t>();
    // The data decides, not the flag alone: a plug-in that announces chunks but returns an empty
    // one is saved as a parameter list.
    const bool asChunk = !chunk.empty();
    Writer out;
    out.u32(FileMagic);
    // Holds the place of the size field, four bytes in after the magic; fillSize(4) fills it once
    // everything is written.
    out.u32(0);
    out.u32(asChunk ? ProgramChunk : ProgramParameters);
    out.i32(1);
    out.i32(plugin.uniqueId());
    out.i32(plugin.version());
    out.i32(plugin.parameters().count());
    out.text(plugin.programName(), ProgramNameBytes);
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
    try {
        const std::vector<std::uint8_t> bytes = ReadFile(path);
        Reader in(bytes, path);
        const Header header = ReadHeader(in, plugin.uniqueId(), path);
        if (header.kind == BankPrograms || header.kind == BankChunk) {
            applyBank(plugin, in, header, path);
        } else {
            applyProgram(plugin, in, header, path);
        }
    } catch (const FileError& error) {
        // The shared format code throws FileError; it is turned into the RenderError the header
        // promises, with its text kept.
        throw RenderError(error.what());
    }
}
