// What a cabinet costs live, measured on this machine before it plays: the
// share of a buffer's duration that playing the response through the live
// cabinet takes in its costliest buffers, those in which the convolver's
// largest partitions complete (1: all of it).
#pragma once

#include <cstdint>
#include <vector>

double MeasureCabinetLoad(const std::vector<std::vector<float>>& responses, std::uint32_t frames, double sampleRate);
