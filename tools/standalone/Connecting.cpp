/*
 * Decides which JACK ports feed the input and take the outputs, connects them through JackSession
 * and says how each attempt went. Input and outputs are chosen separately, so one can come from
 * the command line while the other is restored. The ports that could not be connected travel back
 * in a Connections value, which the caller keeps until ToRemember merges it with the connections
 * found later.
 */
#include "Connecting.h"

#include "Messages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Connects each port of ports to (or from) ours; the answer is those that were not.
std::vector<std::string> ConnectEach(JackSession& session, const std::vector<std::string>& ports,
                                     const std::string& ours, bool toOurs) {
    std::vector<std::string> notMade;
    for (const std::string& port : ports) {
        // JACK connects from a source to a destination: the input is the destination of the
        // foreign port, and an output is the source for it.
        const std::string& source = toOurs ? port : ours;
        const std::string& destination = toOurs ? ours : port;
        const std::string error = session.Connect(source, destination);
        Say(error.empty() ? "connected " + source + " -> " + destination : error + " (left unconnected)");
        // A failure is noted and the loop goes on, so one missing port does not keep the others
        // from being connected.
        if (!error.empty()) notMade.push_back(port);
    }
    return notMade;
}

// Appends only what is not there yet, keeping the order. A port that failed at the start and was
// connected by hand since would otherwise be listed twice.
void Add(std::vector<std::string>& ports, const std::vector<std::string>& more) {
    for (const std::string& port : more)
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
}

}  // namespace

Connections MakeConnections(JackSession& session, const StandaloneOptions& options,
                            const std::optional<Connections>& saved) {
    if (options.noConnect) {
        Say("connecting nothing (--no-connect)");
        // Nothing was tried, so all the saved connections count as not made and are not lost on
        // the next save.
        return saved.value_or(Connections{});
    }
    if (saved && (!options.input || options.outputs.empty())) Say("restoring the saved connections");
    Connections wanted;
    if (options.input) {
        wanted.input = {*options.input};
    } else if (saved) {
        wanted.input = saved->input;
    } else if (const std::vector<std::string> sources = session.PhysicalSources(); !sources.empty()) {
        wanted.input = {sources[0]};
    } else {
        Say("JACK lists no physical capture port to connect to");
    }
    // The outputs are replaced as a pair: a single --output port leaves the right one unconnected,
    // even if a right port was saved.
    if (!options.outputs.empty()) {
        wanted.left = {options.outputs[0]};
        if (options.outputs.size() > 1) wanted.right = {options.outputs[1]};
    } else if (saved) {
        wanted.left = saved->left;
        wanted.right = saved->right;
    } else if (const std::vector<std::string> sinks = session.PhysicalSinks(); !sinks.empty()) {
        wanted.left = {sinks[0]};
        if (sinks.size() > 1) wanted.right = {sinks[1]};
    } else {
        Say("JACK lists no physical playback port to connect to");
    }
    // A braced list is evaluated from left to right, so the messages come in the order input,
    // left, right.
    return {ConnectEach(session, wanted.input, session.InputName(), true),
            ConnectEach(session, wanted.left, session.LeftName(), false),
            ConnectEach(session, wanted.right, session.RightName(), false)};
}

Connections ToRemember(const Connections& current, const Connections& notMade) {
    Connections remembered = current;
    Add(remembered.input, notMade.input);
    Add(remembered.left, notMade.left);
    Add(remembered.right, notMade.right);
    return remembered;
}
