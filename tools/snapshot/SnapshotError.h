// SPDX-License-Identifier: GPL-3.0-or-later
// A failure of the snapshot tool, reported as one line on stderr.
#pragma once

#include <stdexcept>

class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
