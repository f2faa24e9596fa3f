// What a cabinet costs live, measured on this machine before it plays: the
// share of each buffer's duration that playing the response through a live
// cabinet for that buffer size takes (1: all of it).
#pragma once

#include <cstdint>
#include <vector>

double MeasureCabinetLoad(const std::vector<std::vector<float>>& responses, std::uint32_t frames, double sampleRate);
