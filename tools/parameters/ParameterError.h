// SPDX-License-Identifier: GPL-3.0-or-later
// A parameter setting that cannot be carried out: an unknown name, a value
// outside the range or not among the options. It is the user's mistake, so
// the tools report it as a usage error.
#pragma once

#include <stdexcept>
#include <string>

class ParameterError : public std::runtime_error {
public:
    explicit ParameterError(const std::string& message) : std::runtime_error(message) {}
};
