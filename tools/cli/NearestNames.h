// Names close to a mistyped one, for "did you mean" hints.
#pragma once

#include <string>
#include <vector>

// The candidates within a small edit distance of typed (any case), nearest
// first; empty when none is close.
std::vector<std::string> nearestNames(const std::string& typed, const std::vector<std::string>& candidates);
