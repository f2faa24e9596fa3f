// The connections grombler makes on start, side by side: the input from the
// command line's --input, else the saved one, else the first physical capture
// port; the outputs from --output, else the saved ones, else the first two
// playback ports. Each one made (or not) is said. What is saved on the way
// out is what is connected then and what was wanted but not made (a port
// missing now, an interface unplugged; everything under --no-connect), so
// that it is made again on a later start.
#pragma once

#include "CommandLine.h"
#include "JackSession.h"
#include "Settings.h"

#include <optional>

// Makes the connections; the answer is those wanted and not made.
Connections MakeConnections(JackSession& session, const StandaloneOptions& options,
                            const std::optional<Connections>& saved);
// What is connected now, with what was wanted and not made added.
Connections ToRemember(const Connections& current, const Connections& notMade);
