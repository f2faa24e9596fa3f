// The one line a command-line tool prints for a command line it cannot take,
// with the option that was probably meant when an unknown one looks like a
// slip ("--ouput": did you mean --output?).
#pragma once

#include <CLI/CLI.hpp>

#include <string>

std::string usageErrorLine(const CLI::App& app, const CLI::ParseError& error);
