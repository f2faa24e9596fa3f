// SPDX-License-Identifier: GPL-3.0-or-later
// What a format really stores: a moment of sound written with libsndfile
// into an unnamed temporary file, as the tool writes its outputs, and read
// back. sf_format_check accepts combinations that fail on writing (SD2 needs
// a file name), or that quietly store another sample rate (some containers
// hold one fixed rate, others round the rate they are given).
#pragma once

#include <optional>

// The sample rate the written file reads back with; nothing when the format
// cannot be written. A file libsndfile recognises only by its name's
// extension (raw MPEG) cannot be read back here and keeps the rate given.
std::optional<int> sampleRateAfterWriting(int format, int channels, int sampleRate);
