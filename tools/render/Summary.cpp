#include "Summary.h"

#include "PluginInstance.h"
#include "Renderer.h"

#include <cmath>

namespace {

std::string decibels(double value) {
    if (std::isinf(value) && value < 0) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBFS", value);
    return text;
}

}  // namespace

void printSummary(std::FILE* stream, const std::string& title, const RenderReport& report) {
    const double seconds = report.sampleRate > 0 ? static_cast<double>(report.frames) / report.sampleRate : 0.0;
    std::fprintf(stream, "%s\n", title.c_str());
    std::fprintf(stream, "  frames       %lld (%.3f s at %d Hz)\n", static_cast<long long>(report.frames), seconds,
                 report.sampleRate);
    if (report.processedByPlugin) {
        std::fprintf(stream, "  processing   %.3f s (%.1fx realtime)\n", report.processingSeconds,
                     seconds / report.processingSeconds);
    }
    std::fprintf(stream, "  input        peak %s, RMS %s\n", decibels(report.input.peakDbfs()).c_str(),
                 decibels(report.input.rmsDbfs()).c_str());
    std::fprintf(stream, "  output       peak %s, RMS %s\n", decibels(report.output.peakDbfs()).c_str(),
                 decibels(report.output.rmsDbfs()).c_str());
    if (report.processedByPlugin) {
        std::fprintf(stream, "  latency      %d samples%s\n", report.latency, report.latencyCompensated ? " (compensated)" : "");
    }
}

void printParameterList(std::FILE* stream, const PluginInstance& plugin) {
    std::fprintf(stream, "%5s  %-24s %-8s %-16s %s\n", "index", "name", "label", "display", "normalised");
    for (int index = 0; index < plugin.numParameters(); ++index) {
        std::fprintf(stream, "%5d  %-24s %-8s %-16s %.6f\n", index, plugin.parameterName(index).c_str(),
                     plugin.parameterLabel(index).c_str(), plugin.parameterDisplay(index).c_str(),
                     static_cast<double>(plugin.parameter(index)));
    }
}
