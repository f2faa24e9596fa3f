// Peak and RMS level of everything that passes, over all channels.
#pragma once

#include <cstdint>

class LevelMeter {
public:
    void add(double sample);
    double peakDbfs() const;
    double rmsDbfs() const;

private:
    double peak_ = 0.0;
    double sumOfSquares_ = 0.0;
    std::int64_t count_ = 0;
};
