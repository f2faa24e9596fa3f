// SPDX-License-Identifier: GPL-3.0-or-later
// The failures the command-line programs report: a sentence for the user,
// printed on one line of stderr before the program exits. A usage error (the
// command line asks for something that cannot be) exits with status 2, every
// other failure with status 1.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

class UsageError : public ToolError {
public:
    explicit UsageError(const std::string& message) : ToolError(message) {}
};

// A message that may run over several lines (a library's) as the one line
// every failure takes.
inline std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
