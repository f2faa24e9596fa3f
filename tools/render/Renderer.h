// Runs an audio source block by block through a plug-in instance (or
// unprocessed) into an output file, and measures what went through.
#pragma once

#include "LevelMeter.h"

#include <cstdint>
#include <optional>

class AudioFileWriter;
class AudioSource;
class RenderCabinet;
class PluginInstance;

struct RenderSettings {
    int blockSize = 512;
    bool doublePrecision = false;
    // Trim the plug-in's reported delay from the output's start and feed as
    // many silent frames after the input, so output lines up with input.
    bool compensateLatency = false;
    // Zero-based input channel to feed (as mono) instead of all channels.
    std::optional<int> channel;
    // Silent frames rendered after the input, for tails that ring on.
    std::int64_t tailFrames = 0;
    // Convolved with the output (its channels are the output's); may be null.
    RenderCabinet* cabinet = nullptr;
    // A progress line on a terminal's stderr.
    bool showProgress = true;
};

struct RenderReport {
    std::int64_t frames = 0;
    int sampleRate = 0;
    double processingSeconds = 0.0;
    LevelMeter input;
    LevelMeter output;
    bool processedByPlugin = false;
    int latency = 0;
    bool latencyCompensated = false;
};

// How many channels of source feed a plug-in with pluginInputs inputs; throws
// UsageError when the file has more than the plug-in takes and no channel is
// chosen, or the chosen channel does not exist.
int channelsFed(const AudioSource& source, int pluginInputs, const std::optional<int>& channel);

// The plug-in must be resumed. Writes the source's frames and the tail, the
// output's channel c from the plug-in's output c.
RenderReport render(PluginInstance& plugin, AudioSource& source, AudioFileWriter& output,
                    const RenderSettings& settings);

// The source unprocessed (the chosen channel only, if any), through the same
// reading and writing path, the output's channel c from the input's channel c.
RenderReport copyUnprocessed(AudioSource& source, AudioFileWriter& output, const RenderSettings& settings);
