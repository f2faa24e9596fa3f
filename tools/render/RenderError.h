// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-render's failures are the ones every program here reports, so that
// what the shared pieces (audio files, cabinet, presets) throw is caught as
// its own.
#pragma once

#include "ToolError.h"

using RenderError = ToolError;
