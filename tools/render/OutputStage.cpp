/*
 * Runs each block in place through the optional cabinet, then the meter, then the writer, so the
 * meter sees the samples after the cabinet has changed them.
 */
#include "OutputStage.h"

#include "AudioFiles.h"
#include "LevelMeter.h"
#include "RenderCabinet.h"

#include <cstddef>

OutputStage::OutputStage(AudioFileWriter& writer, RenderCabinet* cabinet, LevelMeter& meter)
    : writer_(writer), cabinet_(cabinet), meter_(meter), channels_(writer.channels()) {}

void OutputStage::write(double* interleaved, int frames) {
    if (frames <= 0) return;
    if (cabinet_ != nullptr) cabinet_->process(interleaved, frames);
    // Counts samples, not frames: 512 stereo frames make 1024.
    for (const double* sample = interleaved; sample < interleaved + static_cast<std::size_t>(frames) * channels_;
         ++sample)
        meter_.add(*sample);
    writer_.write(interleaved, frames);
}
