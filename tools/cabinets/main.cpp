// grombler-cabinets DIR [RATE]: writes each factory cabinet's response at RATE
// (48000 unless given) into DIR as "<name>.wav" (32-bit float), and their
// magnitude responses as DIR/magnitudes.txt: a line of names, then one line
// per frequency on a 24th-octave grid from 20 Hz, the frequency and each
// cabinet's level in dB.
#include "effect/cabinet/FactoryCabinets.h"

#include <sndfile.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Writes one mono float WAV and closes it again. It is true only when every sample was taken and
// the close succeeded.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // The close stands first so that it runs even after a short write; with the operands swapped,
    // && would skip it.
    return sf_close(file) == 0 && written;
}

// Sums the Fourier series at this one frequency, so the frequency need not fall on a transform's
// bin. A single sample of 1 sums to 1 and reads 0 dB everywhere.
double LevelDb(const std::vector<float>& response, double rate, double frequency) {
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double>(response[n]) *
               std::polar(1.0, -2 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
    // The floor turns a sum of zero into -240 dB instead of minus infinity.
    return 20 * std::log10(std::max(std::abs(sum), 1e-12));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: grombler-cabinets DIR [RATE]\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    // atoi gives 0 for text that does not start with a number, which the range check below turns
    // away.
    const int rate = argc == 3 ? std::atoi(argv[2]) : 48000;
    if (rate < 8000 || rate > 768000) {
        std::fprintf(stderr, "grombler-cabinets: the rate must be from 8000 to 768000 Hz\n");
        return 2;
    }
    std::error_code error;
    // The error is not looked at here: a directory that could not be made shows when a file in it
    // cannot be opened.
    std::filesystem::create_directories(directory, error);
    std::vector<std::vector<float>> responses;
    for (const FactoryCabinet& cabinet : FactoryCabinetBank()) {
        // Kept in the bank's order, which the heading line below repeats, so that columns and
        // names agree.
        responses.push_back(FactoryCabinetResponse(cabinet, rate));
        const std::filesystem::path path = directory / (std::string(cabinet.name) + ".wav");
        if (!WriteWav(path, responses.back(), rate)) {
            std::fprintf(stderr, "grombler-cabinets: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::ofstream table(directory / "magnitudes.txt");
    table << "Hz";
    for (const FactoryCabinet& cabinet : FactoryCabinetBank()) table << "\t\"" << cabinet.name << '"';
    table << '\n';
    // Each step multiplies by the 24th root of 2: 20, 20.59 and so on, reaching 40 Hz after 24
    // steps. At a rate of 8000 the table stops below 4000 Hz, at 48000 by 20000 Hz.
    for (double f = 20; f < 0.5 * rate && f <= 20000; f *= std::pow(2.0, 1.0 / 24)) {
        table << f;
        for (const std::vector<float>& response : responses) table << '\t' << LevelDb(response, rate, f);
        table << '\n';
    }
    // Closing flushes what is still buffered, so the check after it catches a late write failure
    // as well as a failed open.
    table.close();
    if (!table) {
        std::fprintf(stderr, "grombler-cabinets: cannot write %s\n", (directory / "magnitudes.txt").string().c_str());
        return 1;
    }
    return 0;
}
