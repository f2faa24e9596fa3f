// SPDX-License-Identifier: GPL-3.0-or-later
// The last steps before the output file: the cabinet (when there is one),
// its delay taken back out, and the level meter. Exactly as many frames come
// out as went in.
#pragma once

#include <cstdint>
#include <vector>

class AudioFileWriter;
class Convolver;
class LevelMeter;

class OutputStage {
public:
    // cabinet may be null; its channels are the writer's.
    OutputStage(AudioFileWriter& writer, Convolver* cabinet, LevelMeter& meter);

    // Interleaved frames with the writer's channel count; the buffer may be
    // changed.
    void write(double* interleaved, int frames);
    // Plays out what the cabinet still holds of the frames written.
    void finish();

private:
    void pass(const double* interleaved, int frames);

    AudioFileWriter& writer_;
    Convolver* cabinet_;
    LevelMeter& meter_;
    int channels_;
    int delayLeft_;
    std::int64_t framesIn_ = 0;
    std::int64_t framesOut_ = 0;
};
