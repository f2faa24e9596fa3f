// The minimum-phase impulse response with a given magnitude response (the
// real cepstrum, folded onto positive quefrencies): of all responses with
// that magnitude, the one whose energy comes earliest, so a cabinet made
// from it keeps a guitar's attack tight.
#pragma once

#include <vector>

// magnitude: linear gains at bins 0..size/2 of a transform of `size` (a power
// of two); the answer's first `length` samples (at most size).
std::vector<float> MinimumPhaseResponse(const std::vector<double>& magnitude, int size, int length);
