// The one kind of failure the tool reports: a sentence for the user, printed
// on one line of stderr before the program exits with a non-zero code.
#pragma once

#include <stdexcept>
#include <string>

class RenderError : public std::runtime_error {
public:
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};
