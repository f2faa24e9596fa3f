/*
 * Streams an audio source block by block to an output file, through a plug-in or straight across.
 * render() picks the sample type and runs renderIn, where each block is read, metered, spread over
 * the plug-in's inputs, processed, stripped of leading latency and handed to the OutputStage.
 * copyUnprocessed() follows the same path without the plug-in. Both go on past the end of the
 * input with silence for the tail, and both let SourceReader correct the length if the file turns
 * out shorter than announced. The plug-in must be resumed before render() is called.
 */
#include "Renderer.h"

#include "AudioFiles.h"
#include "Interruption.h"
#include "OutputStage.h"
#include "PluginInstance.h"
#include "ProgressLine.h"
#include "RenderError.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// A plug-in that reports more delay than this is broken, not slow.
constexpr int kMaxLatencySeconds = 60;

// Per-channel buffers for one block, with the pointer arrays the interface
// takes; never empty, so the arrays are valid even for zero channels.
template <typename Sample>
class ChannelBuffers {
public:
    ChannelBuffers(int channels, int frames)
        : buffers_(static_cast<std::size_t>(channels), std::vector<Sample>(static_cast<std::size_t>(frames))),
          pointers_(std::max<std::size_t>(1, buffers_.size()), nullptr) {
        // The pointers stay valid because the buffers are not resized after construction. With
        // zero channels, the array holds a single null pointer.
        for (std::size_t c = 0; c < buffers_.size(); ++c) pointers_[c] = buffers_[c].data();
    }
    Sample** pointers() { return pointers_.data(); }
    std::vector<Sample>& channel(int c) { return buffers_[static_cast<std::size_t>(c)]; }
    int channels() const { return static_cast<int>(buffers_.size()); }

private:
    std::vector<std::vector<Sample>> buffers_;
    std::vector<Sample*> pointers_;
};

// Spreads interleaved source frames over the plug-in's inputs: one chosen
// channel or a mono file to every input, otherwise channel to channel, with
// silence on inputs the file does not reach and after the input ends.
template <typename Sample>
void distribute(const std::vector<double>& interleaved, int sourceChannels, std::int64_t framesRead,
                const std::optional<int>& channel, ChannelBuffers<Sample>& inputs, int frames) {
    const bool mono = channel.has_value() || sourceChannels == 1;
    const int monoChannel = channel.value_or(0);
    for (int c = 0; c < inputs.channels(); ++c) {
        std::vector<Sample>& buffer = inputs.channel(c);
        // A stereo file on a plug-in with 4 inputs fills inputs 0 and 1 and leaves 2 and 3 silent;
        // a mono file or a chosen channel fills all four alike.
        const int from = mono ? monoChannel : c;
        for (int i = 0; i < frames; ++i) {
            const bool present = i < framesRead && from < sourceChannels;
            buffer[i] = present ? static_cast<Sample>(interleaved[static_cast<std::size_t>(i) * sourceChannels + from])
                                : Sample(0);
        }
    }
}

void meterSource(const std::vector<double>& interleaved, int sourceChannels, std::int64_t framesRead,
                 const std::optional<int>& channel, LevelMeter& meter) {
    // Only frames really read are metered, so the silence added for latency and tail stays out of
    // the input level, as do channels that were not chosen.
    for (std::int64_t i = 0; i < framesRead; ++i) {
        for (int c = 0; c < sourceChannels; ++c) {
            if (!channel || *channel == c) meter.add(interleaved[static_cast<std::size_t>(i * sourceChannels + c)]);
        }
    }
}

// Reads the source up to its end, then answers silence; finds out where the
// end is when the file holds fewer frames than its header said.
class SourceReader {
public:
    explicit SourceReader(AudioSource& source) : source_(source), frames_(source.frames()) {}
    std::int64_t frames() const { return frames_; }
    // Reads up to wanted frames at position; answers how many it read.
    std::int64_t read(std::vector<double>& interleaved, std::int64_t position, std::int64_t wanted) {
        // The position serves only to find the end; the source itself reads on from where it
        // stopped. Callers must therefore ask for consecutive blocks.
        if (ended_ || position >= frames_) return 0;
        wanted = std::min(wanted, frames_ - position);
        // A negative result counts as nothing read and so ends the input like a short read.
        const std::int64_t read = std::max<std::int64_t>(0, source_.read(interleaved.data(), wanted));
        if (read < wanted) {
            ended_ = true;
            // With 1000 frames announced, a read at 512 asks for 488; if 300 arrive, the length
            // becomes 812. Callers see this through frames() and shorten the render to match.
            frames_ = position + read;
        }
        return read;
    }

private:
    AudioSource& source_;
    std::int64_t frames_;
    bool ended_ = false;
};

// Sample selects the PluginInstance::process overload as well as the buffer type; files and the
// output stage work in double either way.
template <typename Sample>
RenderReport renderIn(PluginInstance& plugin, AudioSource& source, AudioFileWriter& output,
                      const RenderSettings& settings) {
    RenderReport report;
    report.sampleRate = source.sampleRate();
    report.processedByPlugin = true;
    const int block = settings.blockSize;
    const int sourceChannels = source.channels();
    const int outputChannels = output.channels();
    ChannelBuffers<Sample> inputs(plugin.numInputs(), block);
    ChannelBuffers<Sample> outputs(plugin.numOutputs(), block);
    std::vector<double> interleavedIn(static_cast<std::size_t>(block) * sourceChannels);
    std::vector<double> interleavedOut(static_cast<std::size_t>(block) * outputChannels);
    OutputStage stage(output, settings.cabinet, report.output);

    std::int64_t trim = 0;
    if (settings.compensateLatency) {
        // Asked before any audio is fed, since the trim must be fixed by the time the first block
        // is written.
        trim = plugin.settledLatency();
        if (trim > static_cast<std::int64_t>(kMaxLatencySeconds) * report.sampleRate) {
            throw RenderError("the plug-in reports an implausible latency of " + std::to_string(trim) + " samples");
        }
        report.latencyCompensated = true;
    }

    SourceReader reader(source);
    // A function rather than a value, because reader.frames() can shrink during the loop.
    const auto wanted = [&] { return reader.frames() + settings.tailFrames; };
    std::int64_t fed = 0;
    ProgressLine progress(wanted() + trim, report.sampleRate, settings.showProgress);
    using Clock = std::chrono::steady_clock;
    Clock::duration processing{};
    // Latency is fed as extra silence at the end and cut from the start. For 1000 frames, a tail
    // of 200, a latency of 100 and blocks of 512, the plug-in gets 512, 512 and 276 frames, and
    // 412, 512 and 276 are kept: 1200, the input plus its tail.
    while (fed < wanted() + trim) {
        stopIfInterrupted();
        const std::int64_t framesRead = reader.read(interleavedIn, fed, block);
        // Computed after the read, which may just have lowered wanted(). If the file ends earlier
        // than announced and there is no tail or trim, nothing may be left, hence the check below.
        const int frames = static_cast<int>(std::min<std::int64_t>(block, wanted() + trim - fed));
        if (frames <= 0) break;
        meterSource(interleavedIn, sourceChannels, framesRead, settings.channel, report.input);
        distribute(interleavedIn, sourceChannels, framesRead, settings.channel, inputs, frames);

        // Only the plug-in's own call is timed; reading, metering and the output stage stay out of
        // processingSeconds.
        const Clock::time_point start = Clock::now();
        plugin.process(inputs.pointers(), outputs.pointers(), frames);
        processing += Clock::now() - start;

        // Latency can span blocks: with 600 samples and blocks of 512, the first block is skipped
        // whole and the second loses 88. It must be worked out before fed moves on.
        const int skip = static_cast<int>(std::clamp<std::int64_t>(trim - fed, 0, frames));
        fed += frames;
        const int keep = frames - skip;
        for (int i = 0; i < keep; ++i) {
            for (int c = 0; c < outputChannels; ++c) {
                // The output file may not have more channels than the plug-in has outputs, as c
                // indexes the plug-in's buffers directly.
                interleavedOut[static_cast<std::size_t>(i) * outputChannels + c] = outputs.channel(c)[skip + i];
            }
        }
        stage.write(interleavedOut.data(), keep);
        report.frames += keep;
        progress.update(fed);
    }
    report.processingSeconds = std::chrono::duration<double>(processing).count();
    // Read again after the last block, so it can differ from the trim, and it is reported even
    // when latency was not compensated.
    report.latency = plugin.latency();
    return report;
}

}  // namespace

int channelsFed(const AudioSource& source, int pluginInputs, const std::optional<int>& channel) {
    if (channel) {
        // Channels count from 0 here and from 1 on the command line, hence the +1 in the message.
        if (*channel < 0 || *channel >= source.channels()) {
            throw UsageError("--channel " + std::to_string(*channel + 1) + " does not exist: the input has " +
                             std::to_string(source.channels()) + (source.channels() == 1 ? " channel" : " channels"));
        }
        return 1;
    }
    // A mono input passes whatever the number of inputs, as distribute() copies it to each of
    // them. Wider inputs are refused rather than losing channels silently.
    if (source.channels() > 1 && source.channels() > pluginInputs) {
        throw UsageError("the input has " + std::to_string(source.channels()) + " channels but the plug-in only " +
                         std::to_string(pluginInputs) + " input(s); choose one with --channel N");
    }
    return source.channels();
}

RenderReport render(PluginInstance& plugin, AudioSource& source, AudioFileWriter& output,
                    const RenderSettings& settings) {
    // The caller must have checked canProcessDouble() before asking for double precision; it is
    // not tested again here.
    if (settings.doublePrecision) return renderIn<double>(plugin, source, output, settings);
    return renderIn<float>(plugin, source, output, settings);
}

// With no plug-in there is no latency, so nothing is trimmed and the output is the input plus
// tailFrames of silence, in which a cabinet can ring out.
RenderReport copyUnprocessed(AudioSource& source, AudioFileWriter& output, const RenderSettings& settings) {
    RenderReport report;
    report.sampleRate = source.sampleRate();
    const int sourceChannels = source.channels();
    const int outputChannels = output.channels();
    std::vector<double> in(static_cast<std::size_t>(settings.blockSize) * sourceChannels);
    std::vector<double> out(static_cast<std::size_t>(settings.blockSize) * outputChannels);
    OutputStage stage(output, settings.cabinet, report.output);
    SourceReader reader(source);
    std::int64_t position = 0;
    while (position < reader.frames() + settings.tailFrames) {
        stopIfInterrupted();
        const std::int64_t framesRead = reader.read(in, position, settings.blockSize);
        // As in renderIn, the length is taken after the read, so a file that ends early shortens
        // this block too.
        const int frames = static_cast<int>(
            std::min<std::int64_t>(settings.blockSize, reader.frames() + settings.tailFrames - position));
        if (frames <= 0) break;
        meterSource(in, sourceChannels, framesRead, settings.channel, report.input);
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < outputChannels; ++c) {
                // A chosen channel goes to every output channel. Otherwise output c takes source
                // channel c, so the output may not have more channels than the source.
                const int from = settings.channel.value_or(c);
                out[static_cast<std::size_t>(i * outputChannels + c)] =
                    i < framesRead ? in[static_cast<std::size_t>(i * sourceChannels + from)] : 0.0;
            }
        }
        stage.write(out.data(), frames);
        position += frames;
        report.frames += frames;
    }
    return report;
}
