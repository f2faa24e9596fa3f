// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-cabinet-state IR RATE STATE: writes to STATE the plug-in's state
// (its chunk, the bytes the VST 2.x and VST3 builds save) with the default
// settings, the cabinet on at User and the response read from the file IR as
// a session at RATE Hz holds it: resampled to RATE as grombler-render --ir
// reads it, one or two channels. scripts/check-ardour-cabinet hands it to
// Ardour in a session.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImpulseResponse.h"
#include "ToolError.h"
#include "UserCabinetState.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: grombler-cabinet-state IR RATE STATE\n");
        return 2;
    }
    try {
        const std::filesystem::path file = argv[1];
        int rate = 0;
        const char* end = argv[2] + std::strlen(argv[2]);
        const auto parsed = std::from_chars(argv[2], end, rate);
        if (parsed.ec != std::errc() || parsed.ptr != end || rate < UserCabinetLowestRate ||
            rate > UserCabinetHighestRate)
            throw UsageError(std::string("RATE is a session's sample rate in Hz, not ") + argv[2]);
        // Named after the file, at RATE, and checked as a cabinet by the reader.
        const UserCabinet cabinet = loadImpulseResponse(file, rate, 2);
        const std::vector<unsigned char> state = StateWithUserCabinet(cabinet);
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
        out.close();
        if (!out) throw ToolError(std::string("cannot write ") + argv[3]);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "grombler-cabinet-state: %s\n", oneLine(error.what()).c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "grombler-cabinet-state: %s\n", oneLine(error.what()).c_str());
        return 1;
    }
    return 0;
}
