// SPDX-License-Identifier: GPL-3.0-or-later
// grombler: the preamp live on JACK. The main thread starts everything, then
// runs the window (when there is one) until a signal, the window's closing or
// the server going away, keeping the ports' latency, the connections to save
// and the status strip up to date; on every way out it saves the settings
// (but for the SIGTERM a session manager ends its clients with: the session
// saves by asking).
#include "CabinetLoad.h"
#include "CommandLine.h"
#include "Connecting.h"
#include "ImpulseResponse.h"
#include "JackSession.h"
#include "MessageWindow.h"
#include "Messages.h"
#include "NsmClient.h"
#include "Settings.h"
#include "SettingsLock.h"
#include "StandaloneWindow.h"
#include "ToolError.h"
#include "UserCabinetUse.h"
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

// The signals grombler answers: SIGUSR1 saves the settings (a LADISH level 1
// session's save), the others end the run with the settings saved. Blocked in
// every thread (JACK's threads inherit the mask) before anything is read, and
// read by the main thread from a signal descriptor.
constexpr int SaveSignal = SIGUSR1;

sigset_t HandledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR2, SIGALRM, SaveSignal})
        sigaddset(&signals, signal);
    return signals;
}

std::optional<StandaloneSettings> ReadSavedSettings(const std::filesystem::path& path, bool ours) {
    if (path.empty()) {
        Say("neither XDG_CONFIG_HOME nor HOME is set: settings are neither restored nor saved");
        return std::nullopt;
    }
    try {
        return ReadSettings(path);
    } catch (const ToolError& error) {
        std::string kept;
        // Only the program that saves these settings moves them.
        if (ours) {
            try {
                kept = "; kept as " + SetSettingsAside(path).string();
            } catch (const ToolError& aside) {
                kept = std::string("; ") + aside.what();
            }
        }
        Say(std::string(error.what()) + kept + "; starting from the defaults");
        return std::nullopt;
    }
}

// A response costing more of each buffer's time than this is not played: the
// preamp and every other client need the rest. Above the warning share it
// plays, with a word that dropouts may come.
constexpr double RefusedCabinetLoad = 0.7;
constexpr double WarnedCabinetLoad = 0.35;

// The cabinet from a file, measured on this machine first, as the instance's
// user cabinet; on failure the error (followed by what plays instead) and
// the cabinet as it was.
bool UseImpulseResponse(PreampInstance& instance, const std::string& path, const JackSession& session,
                        const std::string& instead) {
    try {
        UserCabinet response = loadImpulseResponse(path, static_cast<int>(session.SampleRate()), 2);
        const double load = MeasureCabinetLoad(response.channels, session.BufferSize(), session.SampleRate());
        const std::string cost = std::to_string(static_cast<int>(load * 100 + 0.5)) + " % of each " +
                                 std::to_string(session.BufferSize()) + "-frame buffer's time";
        if (load >= RefusedCabinetLoad)
            throw ToolError("impulse response " + path + " takes " + cost +
                            " to play here, more than can play live (a larger buffer costs less)");
        if (load >= WarnedCabinetLoad) Say("cabinet " + path + " takes " + cost + " to play: expect dropouts");
        const std::string refused = PlayUserCabinet(instance, std::move(response));
        if (!refused.empty()) throw ToolError("impulse response " + path + " cannot play: " + refused);
        return true;
    } catch (const ToolError& error) {
        Say(std::string(error.what()) + "; " + instead);
        return false;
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
    const sigset_t signals = HandledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalDescriptor = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalDescriptor < 0) throw ToolError(std::string("cannot wait for signals: ") + std::strerror(errno));
    // A reader gone from a pipe (stderr into a closed one) is a failed write, not the end.
    std::signal(SIGPIPE, SIG_IGN);

    // In a session, the session says where the settings go and what the client is called.
    const std::unique_ptr<NsmClient> nsm = NsmClient::Join(executable);
    const std::filesystem::path settingsPath = nsm ? std::filesystem::path(nsm->Path()) / "standalone" : SettingsPath();
    const std::optional<SettingsLock> lock =
        settingsPath.empty() ? std::nullopt : std::optional<SettingsLock>(std::in_place, settingsPath);
    const bool saving = lock && lock->Held();
    if (lock && !saving) {
        Say("another grombler uses the settings in " + settingsPath.string() +
            ": this one starts from them but does not save them");
    }
    const std::optional<StandaloneSettings> saved = ReadSavedSettings(settingsPath, saving);

    std::unique_ptr<JackSession> opened;
    try {
        opened = std::make_unique<JackSession>(nsm ? nsm->ClientId().c_str() : "grombler");
    } catch (const ToolError& error) {
        if (nsm) nsm->AnswerOpen(error.what());
        // Said on stderr too, by main(); the window is for a start from the desktop.
        if (!options.noGui) ShowMessageWindow(error.what(), signalDescriptor);
        throw;
    }
    JackSession& session = *opened;
    PreampInstance instance(session.SampleRate());
    // A preset on the command line wins over the saved state, which is not
    // taken at all: its values went through floats, the preset's are exact.
    if (saved && !saved->state.empty() && !options.loadPreset && !options.preset) {
        const std::string refused = instance.LoadState(saved->state.data(), saved->state.size());
        if (!refused.empty()) {
            std::string kept;
            if (saving) {
                try {
                    kept = ", kept as " + SetSettingsAside(settingsPath).string();
                } catch (const ToolError& aside) {
                    kept = std::string(", ") + aside.what();
                }
            }
            Say("the saved preamp settings were not taken (" + refused + kept + "); starting from the defaults");
        }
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
    // The response playing (empty: none), and the one the settings keep: a
    // saved one that cannot be loaded now (moved, on a stick not mounted)
    // stays saved for when it is back, as does the saved one when the
    // command line's cannot be loaded.
    std::string impulseResponse;
    std::string keptResponse = saved ? saved->impulseResponse : "";
    const std::string wanted = options.impulseResponse.value_or(keptResponse);
    if (!wanted.empty() && UseImpulseResponse(instance, wanted, session, "playing without a cabinet")) {
        impulseResponse = keptResponse = wanted;
        // Its choice taken before processing starts, so that it plays whole
        // from the first buffer and the panel opens on it.
        instance.Process(static_cast<const float* const*>(nullptr), nullptr, 0);
    }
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
    session.Start(instance, peaks);
    Say("running as " + session.ClientName() + " at " + std::to_string(static_cast<int>(session.SampleRate())) +
        " Hz, " + std::to_string(session.BufferSize()) + " frames a buffer" +
        (impulseResponse.empty() ? "" : ", cabinet " + impulseResponse) + "; Ctrl-C ends it");
    const std::optional<Connections> savedConnections = saved ? saved->connections : std::nullopt;
    const Connections notMade = MakeConnections(session, options, savedConnections);
    Connections connections = session.Current();
    if (nsm) nsm->AnswerOpen("");
    // The settings as they are now, into the file; the error as one line, empty on success.
    const auto save = [&]() -> std::string {
        if (settingsPath.empty()) return "no place for the settings";
        if (!saving) return "the settings are not saved: another grombler uses them";
        Connections remembered = ToRemember(connections, notMade);
        // A --no-connect run with nothing saved and nothing connected leaves
        // none saved, so that the next plain start connects as a first one.
        const bool none = remembered.input.empty() && remembered.left.empty() && remembered.right.empty();
        std::optional<Connections> kept = options.noConnect && !savedConnections && none
                                              ? std::nullopt
                                              : std::optional<Connections>(std::move(remembered));
        try {
            WriteSettings(
                settingsPath,
                StandaloneSettings{StateForSettings(instance), impulseResponse.empty() ? keptResponse : impulseResponse,
                                   recent, std::move(kept), saved ? saved->unknownLines : std::vector<std::string>()});
            return {};
        } catch (const ToolError& error) {
            return error.what();
        }
    };

    const auto started = std::chrono::steady_clock::now();
    auto nextLook = started;
    LoadFigures load;
    int status = 0;
    bool saveOnTheWayOut = true;
    for (;;) {
        pollfd waiting[3] = {{signalDescriptor, POLLIN, 0},
                             {window ? window->EventDescriptor() : -1, POLLIN, 0},
                             {nsm ? nsm->Descriptor() : -1, POLLIN, 0}};
        poll(waiting, 3, window ? PanelWindow::TimerIntervalMs : static_cast<int>(LookInterval.count()));
        if ((waiting[0].revents & POLLIN) != 0) {
            signalfd_siginfo signal{};
            if (read(signalDescriptor, &signal, sizeof signal) != sizeof signal) continue;
            const int number = static_cast<int>(signal.ssi_signo);
            if (number == SaveSignal) {
                if (!session.ServerGone()) connections = session.Current();
                const std::string failure = save();
                Say(failure.empty() ? "settings saved in " + settingsPath.string() + " (" + strsignal(number) + ")"
                                    : failure);
                continue;
            }
            Say(std::string("stopping (") + strsignal(number) + ")");
            // A session manager ends its clients with SIGTERM after asking
            // them to save, or without asking when the session is aborted.
            saveOnTheWayOut = !(nsm && number == SIGTERM);
            break;
        }
        if (window) {
            window->Idle();
            if (window->CloseRequested()) {
                Say("stopping (the window was closed or its display went away)");
                break;
            }
            std::optional<std::string> chosen = window->TakeCabinetChoice();
            if (window->TakeCabinetClick()) chosen = NextOf(recent, impulseResponse);
            if (chosen) {
                if (chosen->empty()) {
                    StopUserCabinet(instance);
                    impulseResponse = keptResponse = "";
                    Say("cabinet off");
                } else if (UseImpulseResponse(instance, *chosen, session,
                                              impulseResponse.empty() ? "playing without a cabinet"
                                                                      : "keeping cabinet " + impulseResponse)) {
                    impulseResponse = keptResponse = *chosen;
                    Say("cabinet " + impulseResponse);
                }
                window->OfferCabinets(recent, impulseResponse);
            }
        }
        if (nsm) {
            // Each request gets its answer; one save serves them all.
            if (const int requests = nsm->TakeSaveRequests(); requests > 0) {
                if (!session.ServerGone()) connections = session.Current();
                const std::string failure = save();
                Say(failure.empty() ? "settings saved for the session in " + settingsPath.string() : failure);
                for (int request = 0; request < requests; ++request) nsm->AnswerSave(failure);
            }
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

    if (!saveOnTheWayOut) {
        Say("settings not saved: the session saves by asking");
    } else if (saving) {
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
