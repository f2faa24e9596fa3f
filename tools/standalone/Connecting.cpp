/*
 * Picks one set of connections and makes them one by one through the session; a pair that fails is
 * reported and the rest still get their turn. The session must be started first, as JACK does not
 * connect the ports of an inactive client.
 */
#include "Connecting.h"

#include "Messages.h"

#include <string>
#include <utility>
#include <vector>

namespace {

void ConnectEach(JackSession& session, const std::vector<std::pair<std::string, std::string>>& connections) {
    for (const auto& [source, destination] : connections) {
        const std::string error = session.Connect(source, destination);
        Say(error.empty() ? "connected " + source + " -> " + destination : error + " (left unconnected)");
    }
}

}  // namespace

void MakeConnections(JackSession& session, const StandaloneOptions& options, const std::optional<Connections>& saved) {
    if (options.noConnect) {
        Say("connecting nothing (--no-connect)");
        return;
    }
    Connections wanted;
    // Either option sets the saved connections aside as a whole: with an input alone, the outputs
    // stay unconnected.
    if (options.input || !options.outputs.empty()) {
        if (options.input) wanted.input = {*options.input};
        if (!options.outputs.empty()) wanted.left = {options.outputs[0]};
        if (options.outputs.size() > 1) wanted.right = {options.outputs[1]};
    } else if (saved) {
        // A saved set that is empty still counts: nothing is connected and no physical port is
        // tried.
        Say("restoring the saved connections");
        wanted = *saved;
    } else {
        const std::vector<std::string> sources = session.PhysicalSources();
        const std::vector<std::string> sinks = session.PhysicalSinks();
        if (!sources.empty()) wanted.input = {sources[0]};
        if (!sinks.empty()) wanted.left = {sinks[0]};
        // With a single playback port, only the left output is connected.
        if (sinks.size() > 1) wanted.right = {sinks[1]};
        if (sources.empty() || sinks.empty()) Say("JACK lists no physical capture or playback port to connect to");
    }
    std::vector<std::pair<std::string, std::string>> connections;
    // JACK wants the sending port first, so our input comes second here and our outputs first
    // below.
    for (const std::string& source : wanted.input) connections.emplace_back(source, session.InputName());
    for (const std::string& destination : wanted.left) connections.emplace_back(session.LeftName(), destination);
    for (const std::string& destination : wanted.right) connections.emplace_back(session.RightName(), destination);
    ConnectEach(session, connections);
}
