// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScratchDirectory.h"

#include <algorithm>
#include <random>
#include <stdexcept>

ScratchDirectory::ScratchDirectory() {
    // A name nobody else holds: creating it fails when it exists.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("grombler-test-" + std::to_string(random()));
        std::error_code error;
        // False means the name is taken or creation failed; both lead to another draw, so an
        // unwritable base ends in the throw after 100 tries.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
    // Taking the error code keeps remove_all from throwing on a filesystem error, which would end
    // the program from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting lets callers compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}
