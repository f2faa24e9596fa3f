// An impulse response read from any file libsndfile reads (a cabinet, a
// room), one response per channel, resampled to the render's rate with
// libsamplerate when the file's rate differs.
#pragma once

#include <filesystem>
#include <vector>

// Throws RenderError for an unreadable, empty or implausibly long file.
std::vector<std::vector<float>> loadImpulseResponse(const std::filesystem::path& path, int sampleRate);
