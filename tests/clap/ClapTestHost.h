// SPDX-License-Identifier: GPL-3.0-or-later
// A small CLAP host of our own: it loads the built Grombler.clap the way a
// host does (only the exported entry is looked up), offers the host
// extensions the plug-in asks for and records what the plug-in tells it, and
// drives one instance through the format's calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clap/ClapInterface.h"

// The library and its entry, initialised for as long as it lives.
class ClapLibrary {
public:
    explicit ClapLibrary(const std::string& path);
    ~ClapLibrary();
    ClapLibrary(const ClapLibrary&) = delete;
    ClapLibrary& operator=(const ClapLibrary&) = delete;

    bool Loaded() const { return entry != nullptr && initialised; }
    const clap::PluginEntry& Entry() const { return *entry; }
    const clap::PluginFactory* Factory() const;

private:
    void* handle = nullptr;
    const clap::PluginEntry* entry = nullptr;
    bool initialised = false;
};

// The host side: which thread is main (the one that made it) and which is
// audio (the one inside a process call), and what the plug-in asked for.
class ClapTestHost {
public:
    ClapTestHost();
    ClapTestHost(const ClapTestHost&) = delete;
    ClapTestHost& operator=(const ClapTestHost&) = delete;

    const clap::Host* Record() const { return &record; }

    // The thread marked as audio thread while a scope of the test runs there.
    void SetAudioThread(std::thread::id id) { audioThread.store(id); }
    // A host whose thread check denies even the thread it processes on.
    std::atomic<bool> deniesAudioThread{false};
    bool InsideActivate() const { return insideActivate; }
    void SetInsideActivate(bool inside) { insideActivate = inside; }

    std::atomic<int> restartRequests{0};
    std::atomic<int> processRequests{0};
    std::atomic<int> flushRequests{0};
    int latencyAnnouncements = 0;
    // What the host does when told of a new latency, after counting it.
    std::function<void()> onLatencyChanged;
    int latencyAnnouncementsOutsideActivate = 0;
    std::vector<std::uint32_t> rescans;

    // What the plug-in told the host's preset browser after a preset load:
    // loaded, or on_error with its message.
    struct PresetLoadReport {
        bool loaded;
        std::uint32_t locationKind;
        std::optional<std::string> location;
        std::optional<std::string> loadKey;
        std::string message;
    };
    std::vector<PresetLoadReport> presetLoadReports;

    std::vector<std::string> LogLines() const;

    // The editor's drivers: the timers and descriptors the plug-in asked the
    // host to watch. A host may offer neither (set before the plug-in asks).
    bool offersEditorSupport = true;
    // A host that offers timers but refuses to register one.
    bool refusesTimers = false;
    std::vector<clap::Id> timers;
    std::vector<int> watchedFds;

private:
    static const void* CLAP_ABI GetExtension(const clap::Host* host, const char* id);
    static ClapTestHost& Of(const clap::Host* host) { return *static_cast<ClapTestHost*>(host->hostData); }

    clap::Host record{};
    std::thread::id mainThread;
    std::atomic<std::thread::id> audioThread{};
    bool insideActivate = false;
    mutable std::mutex logLock;
    std::vector<std::string> logLines;
};

// A value event or the end of a block's events, as the test sends them.
struct ValueAt {
    std::uint32_t frame;
    clap::Id id;
    double value;
};

// An output event the plug-in pushed: a gesture's begin or end, or a value.
struct HeardEvent {
    std::uint16_t type;
    clap::Id id;
    double value;
    bool operator==(const HeardEvent&) const = default;
};

// One instance of the plug-in, made and initialised on the calling thread
// (the main thread); process calls run on the calling thread marked as audio.
class ClapTestInstance {
public:
    ClapTestInstance(const ClapLibrary& library, ClapTestHost& host);
    ~ClapTestInstance();
    ClapTestInstance(const ClapTestInstance&) = delete;
    ClapTestInstance& operator=(const ClapTestInstance&) = delete;

    bool Valid() const { return plugin != nullptr; }
    const clap::Plugin& Plugin() const { return *plugin; }
    template <typename Extension>
    const Extension* Ext(const char* id) const {
        return static_cast<const Extension*>(plugin->getExtension(plugin, id));
    }

    bool Activate(double sampleRate, std::uint32_t maxFrames = 4096);
    void Deactivate();
    // The host's reset, on the calling thread marked as audio.
    void Reset();

    // One block, in place or not, at either precision, with the value events
    // given (at their frames); the output events the plug-in pushed.
    clap::ProcessStatus Process(const float* const* inputs, float* const* outputs, std::uint32_t frames,
                                const std::vector<ValueAt>& events = {});
    clap::ProcessStatus Process(const double* const* inputs, double* const* outputs, std::uint32_t frames,
                                const std::vector<ValueAt>& events = {});
    std::vector<HeardEvent> Flush(const std::vector<ValueAt>& events);
    // Runs every timer the plug-in registered, as the host's loop would.
    void RunTimers();

    std::optional<double> Value(clap::Id id) const;
    std::optional<std::string> Text(clap::Id id, double value) const;
    std::optional<double> FromText(clap::Id id, const std::string& text) const;
    std::uint32_t Latency() const;

    // The state, written or read in pieces of at most `piece` bytes per call.
    std::optional<std::vector<unsigned char>> Save(std::size_t piece = 1 << 20) const;
    bool Load(const std::vector<unsigned char>& bytes, std::size_t piece = 1 << 20) const;
    // A stream that fails after handing over `before` bytes.
    bool LoadFailingAfter(const std::vector<unsigned char>& bytes, std::size_t before) const;

private:
    template <typename Sample>
    clap::ProcessStatus ProcessAt(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                                  const std::vector<ValueAt>& events);

    ClapTestHost& host;
    const clap::Plugin* plugin = nullptr;
    bool active = false;
    bool processing = false;
};
