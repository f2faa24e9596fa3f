// SPDX-License-Identifier: GPL-3.0-or-later
// What the host learns about how each parameter steps (effGetParameterProperties).
#pragma once

#include "platform/vst2/AEffect.h"

#include <string>
#include <string_view>

class TTavrin;

// Fills properties for a switch or a stepped parameter and answers true;
// answers false and leaves properties alone for a continuous one or a number
// that names no parameter.
bool DescribeParameterSteps(const TTavrin& runtime, vst2::Int32 index, vst2::VstParameterProperties& properties);

// A name cut to the interface's short label (seven characters): lower-case
// vowels after the first letter go first ("Oversample" gives "Ovrsmpl"),
// then the end.
std::string ShortParameterLabel(std::string_view name);
