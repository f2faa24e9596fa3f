// The memory of one 2x oversampling level: the interpolator's last three
// (scaled) inputs and the decimator's last processed samples, newest first.
#pragma once

struct HalfbandPair {
    double in1 = 0;
    double in2 = 0;
    double in3 = 0;
    double odd1 = 0;
    double odd2 = 0;
    double odd3 = 0;
    double even1 = 0;
};
