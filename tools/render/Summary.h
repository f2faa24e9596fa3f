// The few lines printed after a render: what went through, how fast, how loud.
#pragma once

#include <cstdio>
#include <string>

struct RenderReport;
class PluginInstance;

void printSummary(std::FILE* stream, const std::string& title, const RenderReport& report);
void printParameterList(std::FILE* stream, const PluginInstance& plugin);
