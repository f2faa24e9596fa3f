// grombler: the preamp live on JACK. The main thread starts everything, then
// runs the window (when there is one) until a signal, the window's closing or
// the server going away, keeping the ports' latency, the connections to save
// and the status strip up to date; on the way out it saves the settings.
#include "CommandLine.h"
#include "Connecting.h"
#include "ImpulseResponse.h"
#include "JackSession.h"
#include "LiveCabinet.h"
#include "Messages.h"
#include "NsmClient.h"
#include "Settings.h"
#include "StandaloneWindow.h"
#include "ToolError.h"
#include "editor/PanelWindow.h"
#include "effect/FactoryPresets.h"
#include "effect/PreampInstance.h"
#include "platform/vst2/PresetFileFormat.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The signals that end a run; blocked in every thread (JACK's threads inherit
// the mask) and read by the main thread from a signal descriptor.
sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    return signals;
}

std::optional<StandaloneSettings> ReadSavedSettings(const std::filesystem::path& path) {
    if (path.empty()) {
        Say("neither XDG_CONFIG_HOME nor HOME is set: settings are neither restored nor saved");
        return std::nullopt;
    }
    try {
        return ReadSettings(path);
    } catch (const ToolError& error) {
        Say(std::string(error.what()) + "; starting from the defaults");
        return std::nullopt;
    }
}

// The cabinet from a file; on failure the error and no cabinet, and the
// answer is the path now in use (empty without a cabinet).
std::string UseImpulseResponse(LiveCabinet& cabinet, const std::string& path, const JackSession& session) {
    try {
        cabinet.Use(loadImpulseResponse(path, static_cast<int>(session.SampleRate()), 2), session.BufferSize());
        return path;
    } catch (const ToolError& error) {
        Say(std::string(error.what()) + "; playing without a cabinet");
        cabinet.Use({}, session.BufferSize());
        return {};
    }
}

// The responses the strip's cabinet name steps through, the latest first.
constexpr std::size_t RecentResponses = 8;

void Remember(std::vector<std::string>& recent, const std::string& path) {
    if (path.empty()) return;
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > RecentResponses) recent.resize(RecentResponses);
}

// After the one in use: the next recent response, none after the last.
std::string NextOf(const std::vector<std::string>& recent, const std::string& current) {
    const auto at = std::find(recent.begin(), recent.end(), current);
    if (at == recent.end()) return recent.empty() ? std::string() : recent.front();
    return at + 1 == recent.end() ? std::string() : *(at + 1);
}

// How often the main thread looks at JACK: latency, connections, load, and
// the status strip's figures.
constexpr std::chrono::milliseconds LookInterval{50};

struct LoadFigures {
    double sum = 0;
    double max = 0;
    int samples = 0;
};

int Run(const StandaloneOptions& options, const char* executable) {
    const sigset_t signals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // In a session, the session says where the settings go and what the client is called.
    const std::unique_ptr<NsmClient> nsm = NsmClient::Join(executable);
    const std::filesystem::path settingsPath = nsm ? std::filesystem::path(nsm->Path()) / "standalone" : SettingsPath();
    const std::optional<StandaloneSettings> saved = ReadSavedSettings(settingsPath);

    JackSession session(nsm ? nsm->ClientId().c_str() : "grombler");
    PreampInstance instance(session.SampleRate());
    if (saved && !saved->state.empty()) {
        const std::string refused = instance.LoadState(saved->state.data(), saved->state.size());
        if (!refused.empty())
            Say("the saved preamp settings were not taken (" + refused + "); starting from the defaults");
    }
    if (options.loadPreset) {
        std::vector<std::uint8_t> chunk;
        try {
            chunk = presetfile::ReadProgramChunk(*options.loadPreset, instance.Effect().UniqueId);
        } catch (const presetfile::FileError& error) {
            throw ToolError(error.what());
        }
        const std::string refused = instance.LoadState(chunk.data(), chunk.size());
        if (!refused.empty()) throw ToolError("preset " + *options.loadPreset + " was not taken: " + refused);
    }
    if (options.preset) {
        // Each value as a host sets it (not through a state, which holds
        // them as floats), taken by an empty block before processing starts
        // so that the panel opens on them.
        const FactoryPreset& preset = *FactoryPresetNamed(*options.preset);
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            instance.PostParameterChange(PreampParameters[p].id, preset.values[p]);
        instance.Process(static_cast<const float* const*>(nullptr), nullptr, 0);
    }
    LiveCabinet cabinet;
    std::string impulseResponse = options.impulseResponse.value_or(saved ? saved->impulseResponse : "");
    if (!impulseResponse.empty()) impulseResponse = UseImpulseResponse(cabinet, impulseResponse, session);
    std::vector<std::string> recent = saved ? saved->recentImpulseResponses : std::vector<std::string>();
    Remember(recent, impulseResponse);
    // Made before processing starts: the panel reads the settings from the instance.
    std::unique_ptr<StandaloneWindow> window;
    if (!options.noGui) {
        window = std::make_unique<StandaloneWindow>(instance);
        if (!window->Open()) {
            Say("cannot open a window (no display?); running headless as with --no-gui");
            window.reset();
        } else {
            window->OfferCabinets(recent, impulseResponse);
        }
    }

    LevelPeaks peaks;
    instance.Activate();
    session.Start(instance, cabinet, peaks);
    Say("running as " + session.ClientName() + " at " + std::to_string(static_cast<int>(session.SampleRate())) +
        " Hz, " + std::to_string(session.BufferSize()) + " frames a buffer" +
        (impulseResponse.empty() ? "" : ", cabinet " + impulseResponse) + "; Ctrl-C ends it");
    MakeConnections(session, options, saved ? saved->connections : std::nullopt);
    Connections connections = session.Current();
    if (nsm) nsm->AnswerOpen("");
    // The settings as they are now, into the file; the error as one line, empty on success.
    const auto save = [&]() -> std::string {
        if (settingsPath.empty()) return "no place for the settings";
        try {
            WriteSettings(settingsPath, StandaloneSettings{instance.SaveState(), impulseResponse, recent, connections});
            return {};
        } catch (const ToolError& error) {
            return error.what();
        }
    };

    const int signalDescriptor = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalDescriptor < 0) throw ToolError(std::string("cannot wait for signals: ") + std::strerror(errno));
    const auto started = std::chrono::steady_clock::now();
    auto nextLook = started;
    LoadFigures load;
    int status = 0;
    for (;;) {
        pollfd waiting[3] = {{signalDescriptor, POLLIN, 0},
                             {window ? window->EventDescriptor() : -1, POLLIN, 0},
                             {nsm ? nsm->Descriptor() : -1, POLLIN, 0}};
        poll(waiting, 3, window ? PanelWindow::TimerIntervalMs : static_cast<int>(LookInterval.count()));
        if ((waiting[0].revents & POLLIN) != 0) {
            signalfd_siginfo signal{};
            if (read(signalDescriptor, &signal, sizeof signal) == sizeof signal)
                Say(std::string("stopping (") + strsignal(static_cast<int>(signal.ssi_signo)) + ")");
            break;
        }
        if (window) {
            window->Idle();
            if (window->CloseRequested()) {
                Say("stopping (the window was closed)");
                break;
            }
            std::optional<std::string> chosen = window->TakeCabinetChoice();
            if (window->TakeCabinetClick()) chosen = NextOf(recent, impulseResponse);
            if (chosen) {
                impulseResponse = *chosen;
                if (impulseResponse.empty()) {
                    cabinet.Use({}, session.BufferSize());
                    Say("cabinet off");
                } else {
                    impulseResponse = UseImpulseResponse(cabinet, impulseResponse, session);
                    if (!impulseResponse.empty()) Say("cabinet " + impulseResponse);
                }
                window->OfferCabinets(recent, impulseResponse);
            }
        }
        if (nsm && nsm->TakeSaveRequest()) {
            if (!session.ServerGone()) connections = session.Current();
            const std::string failure = save();
            Say(failure.empty() ? "settings saved for the session in " + settingsPath.string() : failure);
            nsm->AnswerSave(failure);
        }
        if (session.ServerGone()) {
            Say("the JACK server went away (" + session.GoneReason() + "); stopping");
            status = 1;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) continue;
        nextLook = now + LookInterval;
        session.AnnounceLatencyChange();
        cabinet.Reclaim();
        connections = session.Current();
        const float percent = session.DspLoad();
        load.sum += percent;
        load.max = std::max(load.max, static_cast<double>(percent));
        ++load.samples;
        if (window) {
            const LevelPeaks::Taken levels = peaks.Take();
            const StatusFigures figures{
                session.SampleRate(),   session.BufferSize(),
                session.TotalLatency(), percent,
                session.Xruns(),        std::filesystem::path(impulseResponse).filename().string()};
            window->ShowStatus(levels.input, levels.output, figures);
        }
    }
    close(signalDescriptor);
    if (window) window->Close();
    if (!session.ServerGone()) connections = session.Current();
    session.Stop();
    instance.Deactivate();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char summary[160];
    std::snprintf(summary, sizeof summary, "ran %.1f s: DSP load mean %.1f %%, max %.1f %%; %d xruns", seconds,
                  load.samples > 0 ? load.sum / load.samples : 0.0, load.max, session.Xruns());
    Say(summary);

    if (!settingsPath.empty()) {
        const std::string failure = save();
        if (!failure.empty()) throw ToolError(failure);
        Say("settings saved in " + settingsPath.string());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    StandaloneOptions options;
    if (const std::optional<int> status = ParseStandaloneCommandLine(argc, argv, options)) return *status;
    try {
        return Run(options, argv[0]);
    } catch (const UsageError& error) {
        Say(error.what());
        return 2;
    } catch (const std::exception& error) {
        Say(error.what());
        return 1;
    }
}
