// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints: the few lines after a render (what went through, how
// fast, how loud), the one line per file of a batch, the parameter list and
// the plug-in's description.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct RenderReport;
class PluginInstance;

void printSummary(std::FILE* stream, const std::string& title, const RenderReport& report);
void printSummaryLine(std::FILE* stream, const std::string& title, const RenderReport& report);
void printParameterList(std::FILE* stream, const PluginInstance& plugin);
// Probes every parameter's range; the parameters are left as they were.
void printPluginInfo(std::FILE* stream, PluginInstance& plugin, int latency);
