// The last steps before the output file: the cabinet (when there is one;
// it adds no delay) and the level meter. Exactly as many frames come out as
// went in.
#pragma once

class AudioFileWriter;
class RenderCabinet;
class LevelMeter;

class OutputStage {
public:
    // cabinet may be null; its channels are the writer's.
    OutputStage(AudioFileWriter& writer, RenderCabinet* cabinet, LevelMeter& meter);

    // Interleaved frames with the writer's channel count; the buffer may be
    // changed.
    void write(double* interleaved, int frames);

private:
    AudioFileWriter& writer_;
    RenderCabinet* cabinet_;
    LevelMeter& meter_;
    int channels_;
};
