// SPDX-License-Identifier: GPL-3.0-or-later
#include "Summary.h"

#include "ParameterMeaning.h"
#include "PluginInstance.h"
#include "Renderer.h"
#include "platform/vst2/PresetFileFormat.h"

#include <cmath>
#include <string>

namespace {

// Formats render results and plug-in details as aligned text on a stream the caller chooses. The
// render summaries share the helpers for levels, duration and speed, so the long and the one-line
// form agree on their figures. The parameter list only reads the plug-in, whereas the plug-in
// description moves each parameter to both ends of its range and then sets it back.
std::string decibels(double value) {
    // Only negative infinity gets a fixed text; positive infinity and NaN go through snprintf like
    // ordinary numbers.
    if (std::isinf(value) && value < 0) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBFS", value);
    return text;
}

std::string levels(const LevelMeter& meter) {
    std::string text = "peak " + decibels(meter.peakDbfs()) + ", RMS " + decibels(meter.rmsDbfs());
    // The count is added only when it is not zero, so an ordinary render's line stays short.
    if (meter.nonFiniteSamples() > 0) {
        text += ", " + std::to_string(meter.nonFiniteSamples()) + " samples not a number or infinite";
    }
    return text;
}

double secondsOf(const RenderReport& report) {
    // A report without a sample rate gives 0 seconds instead of a division by zero.
    return report.sampleRate > 0 ? static_cast<double>(report.frames) / report.sampleRate : 0.0;
}

// "(41.3x realtime)", or nothing when too little was processed to time.
std::string speed(const RenderReport& report) {
    // The negated comparison also turns away a NaN time. Otherwise 10 s of sound processed in 0.25
    // s shows as 40.0x.
    if (!report.processedByPlugin || report.frames == 0 || !(report.processingSeconds > 0.0)) return "";
    char text[48];
    std::snprintf(text, sizeof text, " (%.1fx realtime)", secondsOf(report) / report.processingSeconds);
    return text;
}

}  // namespace

void printSummary(std::FILE* stream, const std::string& title, const RenderReport& report) {
    std::fprintf(stream, "%s\n", title.c_str());
    std::fprintf(stream, "  frames       %lld (%.3f s at %d Hz)\n", static_cast<long long>(report.frames),
                 secondsOf(report), report.sampleRate);
    // Time and latency are left out for an unprocessed copy, where no plug-in was there to have
    // them.
    if (report.processedByPlugin) {
        std::fprintf(stream, "  processing   %.3f s%s\n", report.processingSeconds, speed(report).c_str());
    }
    std::fprintf(stream, "  input        %s\n", levels(report.input).c_str());
    std::fprintf(stream, "  output       %s\n", levels(report.output).c_str());
    if (report.processedByPlugin) {
        std::fprintf(stream, "  latency      %d samples%s\n", report.latency,
                     report.latencyCompensated ? " (compensated)" : "");
    }
}

void printSummaryLine(std::FILE* stream, const std::string& title, const RenderReport& report) {
    std::fprintf(stream, "%s: %.3f s, output %s%s\n", title.c_str(), secondsOf(report), levels(report.output).c_str(),
                 speed(report).c_str());
}

void printParameterList(std::FILE* stream, const PluginInstance& plugin) {
    const EffectParameters& parameters = plugin.parameters();
    std::fprintf(stream, "%5s  %-24s %-8s %-16s %-10s %s\n", "index", "name", "label", "display", "normalised",
                 "means");
    for (int index = 0; index < parameters.count(); ++index) {
        const float value = parameters.value(index);
        const std::string meaning = parameterMeaning(plugin, index, value);
        // The star takes the column width from the arguments. With a meaning, 0.500000 is padded
        // from 8 to 11 characters, which lines up with the heading's 10 plus a space; without one,
        // width 0 leaves no trailing blanks.
        std::fprintf(stream, "%5d  %-24s %-8s %-16s %-*.6f%s\n", index, parameters.name(index).c_str(),
                     parameters.label(index).c_str(), parameters.display(index).c_str(), meaning.empty() ? 0 : 11,
                     static_cast<double>(value), meaning.c_str());
    }
}

void printPluginInfo(std::FILE* stream, PluginInstance& plugin, int latency) {
    const vst2::Int32 version = plugin.vendorVersion();
    std::fprintf(stream, "name         %s\n", plugin.effectName().c_str());
    std::fprintf(stream, "vendor       %s\n", plugin.vendorName().c_str());
    std::fprintf(stream, "product      %s\n", plugin.productName().c_str());
    std::fprintf(stream, "version      %d (record version %d)\n", version, plugin.version());
    // The same identifier is shown as text and as eight hex digits; the cast to unsigned suits the
    // %x conversion.
    std::fprintf(stream, "unique id    %s (0x%08x)\n", presetfile::UniqueIdText(plugin.uniqueId()).c_str(),
                 static_cast<unsigned>(plugin.uniqueId()));
    std::fprintf(stream, "inputs       %d\n", plugin.numInputs());
    std::fprintf(stream, "outputs      %d\n", plugin.numOutputs());
    std::fprintf(stream, "latency      %d samples\n", latency);
    std::fprintf(stream, "chunks       %s\n", plugin.hasChunks() ? "yes" : "no");
    std::fprintf(stream, "double       %s\n", plugin.canProcessDouble() ? "yes" : "no");
    EffectParameters& parameters = plugin.parameters();
    std::fprintf(stream, "parameters   %d\n", parameters.count());
    std::fprintf(stream, "%5s  %-24s %-8s %-16s %-16s %s\n", "index", "name", "unit", "default", "at @0", "at @1");
    // A display whose meaning is not plain goes with it: "50.00 (538 Hz)".
    const auto shownWithMeaning = [&](int index, float value) {
        // The meaning is worked out from the value passed in, but display takes only the index and
        // shows the plug-in's present setting. Callers must therefore set the parameter to that
        // value first.
        const std::string meaning = parameterMeaning(plugin, index, value);
        return parameters.display(index) + (meaning.empty() ? "" : " (" + meaning + ")");
    };
    for (int index = 0; index < parameters.count(); ++index) {
        // The value and its text are both taken before probing, since the two set calls below
        // change what display returns.
        const float current = parameters.value(index);
        const std::string shown = shownWithMeaning(index, current);
        parameters.set(index, 0.0f);
        const std::string minimum = shownWithMeaning(index, 0.0f);
        parameters.set(index, 1.0f);
        const std::string maximum = shownWithMeaning(index, 1.0f);
        // Put back before the next parameter is probed, so each one is shown with all the others
        // at their own settings.
        parameters.set(index, current);
        std::fprintf(stream, "%5d  %-24s %-8s %-16s %-16s %s\n", index, parameters.name(index).c_str(),
                     parameters.label(index).c_str(), shown.c_str(), minimum.c_str(), maximum.c_str());
    }
}
