// The connections grombler makes on start: the command line's, else the
// saved ones, else the first physical capture port to the input and the first
// two playback ports to the outputs; each one made (or not) is said.
#pragma once

#include "CommandLine.h"
#include "JackSession.h"
#include "Settings.h"

#include <optional>

void MakeConnections(JackSession& session, const StandaloneOptions& options, const std::optional<Connections>& saved);
