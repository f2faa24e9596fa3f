// An impulse response read from any file libsndfile reads (a cabinet, a
// room), one response per channel, resampled to the program's rate with
// libsamplerate when the file's rate differs.
#pragma once

#include <filesystem>
#include <vector>

// Throws ToolError for a missing, unreadable, damaged, empty or implausibly
// long file, one that is not a regular file, or one holding a sample that is
// not a finite number or is far beyond full scale; UsageError for a file with
// more channels than the output, which could not all be used (naming the
// caller's option for more output channels, when it has one).
std::vector<std::vector<float>> loadImpulseResponse(const std::filesystem::path& path, int sampleRate,
                                                    int outputChannels, const char* channelsOption = nullptr);
