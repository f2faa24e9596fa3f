// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressLine.h"

#include <unistd.h>
#include <cstdio>

// The check for a positive total also protects update(), which divides by it.
ProgressLine::ProgressLine(std::int64_t totalFrames, int sampleRate, bool wanted)
    : enabled_(wanted && isatty(STDERR_FILENO) == 1 && totalFrames > 0),
      totalFrames_(totalFrames),
      sampleRate_(sampleRate) {}

ProgressLine::~ProgressLine() {
    // Erases the line only if one was drawn: return to column 0, then clear to the end.
    if (enabled_ && lastPercent_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressLine::update(std::int64_t framesDone) {
    if (!enabled_) return;
    const int percent = static_cast<int>(framesDone * 100 / totalFrames_);
    // Redraws only when the whole percentage changes, however small the blocks are. lastPercent_
    // starts at -1, so 0% is drawn too.
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    std::fprintf(stderr, "\rrendering %3d%%  %.1f of %.1f s", percent, static_cast<double>(framesDone) / sampleRate_,
                 static_cast<double>(totalFrames_) / sampleRate_);
    std::fflush(stderr);
}
