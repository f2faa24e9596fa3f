// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputStage.h"

#include "AudioFiles.h"
#include "Convolver.h"
#include "LevelMeter.h"

#include <algorithm>

OutputStage::OutputStage(AudioFileWriter& writer, Convolver* cabinet, LevelMeter& meter)
    : writer_(writer),
      cabinet_(cabinet),
      meter_(meter),
      channels_(writer.channels()),
      delayLeft_(cabinet != nullptr ? cabinet->latency() : 0) {}

void OutputStage::write(double* interleaved, int frames) {
    framesIn_ += frames;
    if (cabinet_ != nullptr) cabinet_->process(interleaved, frames);
    pass(interleaved, frames);
}

void OutputStage::finish() {
    if (cabinet_ == nullptr) return;
    constexpr int kChunk = 256;
    std::vector<double> silence(static_cast<std::size_t>(kChunk) * channels_);
    while (framesOut_ < framesIn_) {
        std::fill(silence.begin(), silence.end(), 0.0);
        cabinet_->process(silence.data(), kChunk);
        pass(silence.data(), kChunk);
    }
}

void OutputStage::pass(const double* interleaved, int frames) {
    const int skipped = std::min(delayLeft_, frames);
    delayLeft_ -= skipped;
    const int kept = static_cast<int>(std::min<std::int64_t>(frames - skipped, framesIn_ - framesOut_));
    if (kept <= 0) return;
    const double* first = interleaved + static_cast<std::size_t>(skipped) * channels_;
    for (const double* sample = first; sample < first + static_cast<std::size_t>(kept) * channels_; ++sample)
        meter_.add(*sample);
    writer_.write(first, kept);
    framesOut_ += kept;
}
