// SPDX-License-Identifier: GPL-3.0-or-later
// A progress line on stderr, redrawn in place; silent unless stderr is a
// terminal, so logs and pipes stay clean, and when the user asks for quiet.
#pragma once

#include <cstdint>

class ProgressLine {
public:
    ProgressLine(std::int64_t totalFrames, int sampleRate, bool wanted);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(std::int64_t framesDone);

private:
    bool enabled_;
    std::int64_t totalFrames_;
    int sampleRate_;
    int lastPercent_ = -1;
};
