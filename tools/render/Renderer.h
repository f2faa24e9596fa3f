// Runs an audio source block by block through a plug-in instance into an
// output file, and measures what went through.
#pragma once

#include "LevelMeter.h"

#include <cstdint>
#include <optional>

class AudioFileWriter;
class AudioSource;
class PluginInstance;

struct RenderSettings {
    int blockSize = 512;
    bool doublePrecision = false;
    // Trim the plug-in's reported delay from the output's start and feed as
    // many silent frames after the input, so output lines up with input.
    bool compensateLatency = false;
    // Zero-based input channel to feed (as mono) instead of all channels.
    std::optional<int> channel;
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
// RenderError when the file has more than the plug-in takes and no channel is
// chosen, or the chosen channel does not exist.
int channelsFed(const AudioSource& source, int pluginInputs, const std::optional<int>& channel);

// The plug-in must be resumed. Writes exactly as many frames as the source has.
RenderReport render(PluginInstance& plugin, AudioSource& source, AudioFileWriter& output, const RenderSettings& settings);

// The source unprocessed (the chosen channel only, if any), through the same
// reading and writing path.
RenderReport copyUnprocessed(AudioSource& source, AudioFileWriter& output, const RenderSettings& settings);
