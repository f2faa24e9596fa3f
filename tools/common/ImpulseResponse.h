// An impulse response read from any file libsndfile reads (a cabinet, a
// room), one response per channel, resampled to the program's rate with
// libsamplerate when the file's rate differs.
#pragma once

#include <filesystem>
#include <vector>

// Throws ToolError for an unreadable, damaged, empty or implausibly long
// file, or one holding a sample that is not a finite number; UsageError for a
// file with more channels than the output, which could not all be used.
std::vector<std::vector<float>> loadImpulseResponse(const std::filesystem::path& path, int sampleRate,
                                                    int outputChannels);
