// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClapTestHost.h"

#include <algorithm>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// ---- Library ----------------------------------------------------------------

ClapLibrary::ClapLibrary(const std::string& path) {
#if defined(_WIN32)
    handle = LoadLibraryA(path.c_str());
    if (handle != nullptr) {
        // GetProcAddress returns a function pointer while clap_entry is a data object, so the
        // address goes through void* before it becomes a pointer to the entry.
        entry = reinterpret_cast<const clap::PluginEntry*>(
            reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), "clap_entry")));
    }
#else
    // RTLD_NOW makes an unresolved symbol fail here and not at some later call; RTLD_LOCAL keeps
    // the library's symbols from resolving references in libraries loaded after it.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) entry = static_cast<const clap::PluginEntry*>(dlsym(handle, "clap_entry"));
#endif
    // The && order matters: init runs only once the entry was found, and its answer decides both
    // Loaded() and whether the destructor calls deinit.
    initialised = entry != nullptr && entry->init(path.c_str());
}

ClapLibrary::~ClapLibrary() {
    // The entry lives inside the library, so deinit has to come before the unload below. A failed
    // init gets no deinit.
    if (initialised) entry->deinit();
    // The handle is tested apart from `initialised`: a library that loaded but had no entry, or
    // whose init failed, must still be released.
    if (handle == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

const clap::PluginFactory* ClapLibrary::Factory() const {
    return Loaded() ? static_cast<const clap::PluginFactory*>(entry->getFactory(clap::PluginFactoryId)) : nullptr;
}

// ---- Host -------------------------------------------------------------------

namespace {

// Works because the constructor stores `this` in hostData. The host is not copyable, so that
// pointer stays right for as long as the host lives.
ClapTestHost& hostOf(const clap::Host* host) { return *static_cast<ClapTestHost*>(host->hostData); }

// Keeps a null pointer apart from an empty string, so a test can tell "no location" from a
// location that is empty.
std::optional<std::string> textOrNone(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

// The constructing thread becomes the main thread for good, so a test must create the host on the
// thread it later makes its main-thread calls from.
ClapTestHost::ClapTestHost() : mainThread(std::this_thread::get_id()) {
    record.clapVersion = clap::CurrentVersion;
    record.hostData = this;
    record.name = "Grombler test host";
    record.vendor = "vornak";
    record.url = "";
    record.version = "1";
    record.getExtension = GetExtension;
    // Lambdas without captures convert to the plain function pointers the record needs, so each
    // finds its host through hostOf. The counters are atomic, so a request may come from another
    // thread than the one that reads them.
    record.requestRestart = [](const clap::Host* host) { ++hostOf(host).restartRequests; };
    record.requestProcess = [](const clap::Host* host) { ++hostOf(host).processRequests; };
    record.requestCallback = [](const clap::Host*) {};
}

// Returns a copy made under the lock, so the caller can walk the lines while another thread goes
// on logging.
std::vector<std::string> ClapTestHost::LogLines() const {
    const std::lock_guard<std::mutex> hold(logLock);
    return logLines;
}

// The extension tables are static and shared by all hosts, which is why their functions take the
// host from the argument and hold nothing of their own. The pointers handed out stay valid after
// this call returns.
const void* CLAP_ABI ClapTestHost::GetExtension(const clap::Host* host, const char* id) {
    static const clap::HostLog log{[](const clap::Host* host, std::int32_t, const char* message) {
        ClapTestHost& self = hostOf(host);
        // The message is copied into the list under the lock, as the plug-in may log from any
        // thread. The severity is dropped.
        const std::lock_guard<std::mutex> hold(self.logLock);
        self.logLines.emplace_back(message);
    }};
    // The two answers are independent: while a test processes on its main thread, that thread
    // counts as main and as audio at once.
    static const clap::HostThreadCheck threadCheck{
        [](const clap::Host* host) { return std::this_thread::get_id() == hostOf(host).mainThread; },
        [](const clap::Host* host) {
            // Outside a marked call audioThread holds the default id, which equals no running
            // thread, so the answer is then no for everyone.
            return !hostOf(host).deniesAudioThread.load() &&
                   std::this_thread::get_id() == hostOf(host).audioThread.load();
        }};
    static const clap::HostLatency latency{[](const clap::Host* host) {
        ClapTestHost& self = hostOf(host);
        ++self.latencyAnnouncements;
        // insideActivate is raised by ClapTestInstance::Activate around the plug-in's activate, so
        // an announcement made within it adds to the first counter alone.
        if (!self.insideActivate) ++self.latencyAnnouncementsOutsideActivate;
        // Runs within the plug-in's own announcement, before it gets control back; an empty
        // function is skipped because calling it would throw.
        if (self.onLatencyChanged) self.onLatencyChanged();
    }};
    // Rescan flags are kept in order of arrival. A flush request is just counted: the test decides
    // when to call Flush.
    static const clap::HostParams params{
        [](const clap::Host* host, std::uint32_t flags) { hostOf(host).rescans.push_back(flags); },
        [](const clap::Host*, clap::Id, std::uint32_t) {},
        [](const clap::Host* host) { ++hostOf(host).flushRequests; }};
    static const clap::HostPresetLoad presetLoad{
        [](const clap::Host* host, std::uint32_t kind, const char* location, const char* loadKey, std::int32_t,
           const char* message) {
            // The fields follow PresetLoadReport's order, with false marking an error. The error
            // code is dropped, and a null message becomes an empty string since constructing one
            // from null is not allowed.
            hostOf(host).presetLoadReports.push_back(
                {false, kind, textOrNone(location), textOrNone(loadKey), message != nullptr ? message : ""});
        },
        [](const clap::Host* host, std::uint32_t kind, const char* location, const char* loadKey) {
            hostOf(host).presetLoadReports.push_back({true, kind, textOrNone(location), textOrNone(loadKey), {}});
        }};
    static const clap::HostTimerSupport timerSupport{[](const clap::Host* host, std::uint32_t, clap::Id* id) {
                                                         ClapTestHost& self = hostOf(host);
                                                         // Refusal comes before the id is written or the list
                                                         // changes, so a refused timer leaves no trace. The
                                                         // period is ignored: timers fire when RunTimers is
                                                         // called.
                                                         if (self.refusesTimers) return false;
                                                         *id = static_cast<clap::Id>(7 + self.timers.size());
                                                         self.timers.push_back(*id);
                                                         return true;
                                                     },
                                                     [](const clap::Host* host, clap::Id id) {
                                                         auto& timers = hostOf(host).timers;
                                                         const auto found = std::find(timers.begin(), timers.end(), id);
                                                         // An id that is not registered gives false, so the
                                                         // second of two unregister calls for one timer
                                                         // fails.
                                                         if (found == timers.end()) return false;
                                                         timers.erase(found);
                                                         return true;
                                                     }};
    static const clap::HostPosixFdSupport fdSupport{[](const clap::Host* host, int fd, std::uint32_t) {
                                                        // The descriptor is noted but not polled; a test
                                                        // reads the list to see what the plug-in wants
                                                        // watched.
                                                        hostOf(host).watchedFds.push_back(fd);
                                                        return true;
                                                    },
                                                    [](const clap::Host*, int, std::uint32_t) { return true; },
                                                    [](const clap::Host* host, int fd) {
                                                        auto& fds = hostOf(host).watchedFds;
                                                        const auto found = std::find(fds.begin(), fds.end(), fd);
                                                        if (found == fds.end()) return false;
                                                        // Removes one entry per call, so a descriptor
                                                        // registered twice needs two calls before it is
                                                        // gone.
                                                        fds.erase(found);
                                                        return true;
                                                    }};
    // Read afresh at every query. With support off, both ids fall through the comparisons below
    // and end in the null answer, as an unknown id does.
    if (hostOf(host).offersEditorSupport) {
        if (std::strcmp(id, clap::ExtTimerSupport) == 0) return &timerSupport;
        if (std::strcmp(id, clap::ExtPosixFdSupport) == 0) return &fdSupport;
    }
    if (std::strcmp(id, clap::ExtLog) == 0) return &log;
    if (std::strcmp(id, clap::ExtThreadCheck) == 0) return &threadCheck;
    if (std::strcmp(id, clap::ExtLatency) == 0) return &latency;
    if (std::strcmp(id, clap::ExtParams) == 0) return &params;
    if (std::strcmp(id, clap::ExtPresetLoad) == 0) return &presetLoad;
    return nullptr;
}

// ---- Events -----------------------------------------------------------------

namespace {

// Presents the test's values as the input event list a plug-in reads. The list's context points at
// this object, so it must stay where it was built and outlive the call it is passed to.
class EventList {
public:
    explicit EventList(const std::vector<ValueAt>& values) {
        for (const ValueAt& value : values) {
            clap::EventParamValue event{};
            // The values keep the order they are given in. CLAP wants events sorted by time, so
            // the test must pass them with rising frames.
            event.header = {sizeof(clap::EventParamValue), value.frame, clap::CoreEventSpaceId,
                            clap::EventParamValueType, 0};
            event.paramId = value.id;
            // In CLAP -1 is the wildcard for note, port, channel and key, so the value addresses
            // the parameter as a whole and not a single voice.
            event.noteId = -1;
            event.portIndex = -1;
            event.channel = -1;
            event.key = -1;
            event.value = value.value;
            events.push_back(event);
        }
        list.ctx = this;
        list.size = [](const clap::InputEvents* in) {
            return static_cast<std::uint32_t>(static_cast<EventList*>(in->ctx)->events.size());
        };
        list.get = [](const clap::InputEvents* in, std::uint32_t index) -> const clap::EventHeader* {
            const auto& events = static_cast<EventList*>(in->ctx)->events;
            // The address points into the vector, which is filled in the constructor and not
            // changed after, so it holds as long as the list does.
            return index < events.size() ? &events[index].header : nullptr;
        };
    }
    const clap::InputEvents* In() const { return &list; }

private:
    std::vector<clap::EventParamValue> events;
    clap::InputEvents list{};
};

// Collects what the plug-in pushes, reduced to type, id and value. Its context points at itself,
// so it must not be moved or copied while in use.
class OutputList {
public:
    OutputList() {
        list.ctx = this;
        list.tryPush = [](const clap::OutputEvents* self, const clap::EventHeader* header) {
            auto& heard = static_cast<OutputList*>(self->ctx)->heard;
            // Type numbers have meaning only within their event space, so the space is checked
            // before the type.
            if (header->spaceId != clap::CoreEventSpaceId) return false;
            // The size is checked before the copy below, so an event shorter than its type demands
            // is refused and not read past its end.
            if (header->type == clap::EventParamValueType && header->size == sizeof(clap::EventParamValue)) {
                clap::EventParamValue event;
                std::memcpy(&event, header, sizeof event);
                heard.push_back({header->type, event.paramId, event.value});
                return true;
            }
            if ((header->type == clap::EventParamGestureBeginType || header->type == clap::EventParamGestureEndType) &&
                header->size == sizeof(clap::EventParamGesture)) {
                clap::EventParamGesture event;
                std::memcpy(&event, header, sizeof event);
                // A gesture has no value; storing 0 lets tests compare a HeardEvent as a whole.
                heard.push_back({header->type, event.paramId, 0});
                return true;
            }
            return false;
        };
    }
    const clap::OutputEvents* Out() const { return &list; }
    std::vector<HeardEvent> heard;

private:
    clap::OutputEvents list{};
};

// State behind both stream directions: saving uses `written`, loading uses the borrowed `bytes`
// with `position` and `failAfter`. `piece` caps each call and must be set, since its default of 0
// would let no byte through.
struct ByteStream {
    const std::vector<unsigned char>* bytes = nullptr;
    std::vector<unsigned char> written;
    std::size_t position = 0;
    std::size_t piece = 0;
    // The largest size stands for a stream that does not fail.
    std::size_t failAfter = SIZE_MAX;
};

}  // namespace

// ---- Instance ---------------------------------------------------------------

ClapTestInstance::ClapTestInstance(const ClapLibrary& library, ClapTestHost& host) : host(host) {
    const clap::PluginFactory* factory = library.Factory();
    // Each early return leaves `plugin` null, which Valid() reports; tests must check that before
    // using the other methods.
    if (factory == nullptr) return;
    const clap::PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
    if (descriptor == nullptr) return;
    // The plug-in receives a pointer to the host's record, so the host must outlive the instance.
    // ClapFixture declares it first and resets the instance in TearDown.
    plugin = factory->createPlugin(factory, host.Record(), descriptor->id);
    if (plugin != nullptr && !plugin->init(plugin)) {
        // An instance whose init failed is destroyed at once, and the null below keeps the
        // destructor from destroying it again.
        plugin->destroy(plugin);
        plugin = nullptr;
    }
}

ClapTestInstance::~ClapTestInstance() {
    if (plugin == nullptr) return;
    // CLAP requires a plug-in to be inactive before it is destroyed.
    Deactivate();
    plugin->destroy(plugin);
}

bool ClapTestInstance::Activate(double sampleRate, std::uint32_t maxFrames) {
    host.SetInsideActivate(true);
    // A refused activation leaves `active` false, so a later Deactivate does nothing. The smallest
    // block announced is 1 frame.
    active = plugin->activate(plugin, sampleRate, 1, maxFrames);
    host.SetInsideActivate(false);
    return active;
}

// Does nothing on an inactive instance, so a test may call it and the destructor may call it
// again.
void ClapTestInstance::Deactivate() {
    if (!active) return;
    if (processing) {
        // Stopping belongs to the audio thread and deactivating to the main thread, so the mark
        // covers the stop alone and is gone before deactivate.
        host.SetAudioThread(std::this_thread::get_id());
        plugin->stopProcessing(plugin);
        host.SetAudioThread({});
        processing = false;
    }
    plugin->deactivate(plugin);
    active = false;
}

void ClapTestInstance::Reset() {
    host.SetAudioThread(std::this_thread::get_id());
    plugin->reset(plugin);
    host.SetAudioThread({});
}

template <typename Sample>
clap::ProcessStatus ClapTestInstance::ProcessAt(const Sample* const* inputs, Sample* const* outputs,
                                                std::uint32_t frames, const std::vector<ValueAt>& events) {
    host.SetAudioThread(std::this_thread::get_id());
    // Processing starts with the first block after activation and stays on over later blocks until
    // Deactivate stops it.
    if (!processing) processing = plugin->startProcessing(plugin);
    clap::AudioBuffer in{};
    clap::AudioBuffer out{};
    // The test must be resolved at compile time: each cast is valid for its own sample type alone.
    // The pointer for the other precision stays null.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        in.data32 = const_cast<float**>(inputs);
        out.data32 = const_cast<float**>(outputs);
    } else {
        in.data64 = const_cast<double**>(inputs);
        out.data64 = const_cast<double**>(outputs);
    }
    // Fixed stereo: both arrays must hold two channel pointers, each with room for `frames`
    // samples.
    in.channelCount = 2;
    out.channelCount = 2;
    const EventList list(events);
    const OutputList output;
    clap::Process block{};
    // In CLAP -1 says that the host has no steady sample clock.
    block.steadyTime = -1;
    block.framesCount = frames;
    block.audioInputs = &in;
    block.audioOutputs = &out;
    block.audioInputsCount = 1;
    block.audioOutputsCount = 1;
    block.inEvents = list.In();
    block.outEvents = output.Out();
    const clap::ProcessStatus status = plugin->process(plugin, &block);
    // Clears the mark so that calls the test makes next are seen as coming from the main thread
    // alone.
    host.SetAudioThread({});
    return status;
}

clap::ProcessStatus ClapTestInstance::Process(const float* const* inputs, float* const* outputs, std::uint32_t frames,
                                              const std::vector<ValueAt>& events) {
    return ProcessAt(inputs, outputs, frames, events);
}

clap::ProcessStatus ClapTestInstance::Process(const double* const* inputs, double* const* outputs, std::uint32_t frames,
                                              const std::vector<ValueAt>& events) {
    return ProcessAt(inputs, outputs, frames, events);
}

std::vector<HeardEvent> ClapTestInstance::Flush(const std::vector<ValueAt>& events) {
    const auto* params = Ext<clap::PluginParams>(clap::ExtParams);
    const EventList list(events);
    OutputList output;
    // Active, the flush belongs to the audio thread.
    if (active) host.SetAudioThread(std::this_thread::get_id());
    params->flush(plugin, list.In(), output.Out());
    host.SetAudioThread({});
    return output.heard;
}

void ClapTestInstance::RunTimers() {
    const auto* timers = Ext<clap::PluginTimerSupport>(clap::ExtTimerSupport);
    if (timers == nullptr) return;
    // Walks a copy, because a timer's callback may register or unregister timers and so change
    // host.timers. With 7 and 8 registered, 8 still runs in this pass if 7's callback removes it;
    // a new timer waits for the next pass.
    for (const clap::Id timer : std::vector<clap::Id>(host.timers)) timers->onTimer(plugin, timer);
}

std::optional<double> ClapTestInstance::Value(clap::Id id) const {
    const auto* params = Ext<clap::PluginParams>(clap::ExtParams);
    double value = 0;
    // No value means the plug-in refused the id, which keeps a refusal apart from a true value of
    // 0.
    if (!params->getValue(plugin, id, &value)) return std::nullopt;
    return value;
}

std::optional<std::string> ClapTestInstance::Text(clap::Id id, double value) const {
    const auto* params = Ext<clap::PluginParams>(clap::ExtParams);
    char text[clap::NameSize] = {};
    // The plug-in is told the buffer's size, so the text has to fit NameSize with its terminator.
    if (!params->valueToText(plugin, id, value, text, sizeof text)) return std::nullopt;
    return std::string(text);
}

std::optional<double> ClapTestInstance::FromText(clap::Id id, const std::string& text) const {
    const auto* params = Ext<clap::PluginParams>(clap::ExtParams);
    double value = 0;
    if (!params->textToValue(plugin, id, text.c_str(), &value)) return std::nullopt;
    return value;
}

std::uint32_t ClapTestInstance::Latency() const {
    const auto* latency = Ext<clap::PluginLatency>(clap::ExtLatency);
    return latency->get(plugin);
}

std::optional<std::vector<unsigned char>> ClapTestInstance::Save(std::size_t piece) const {
    ByteStream stream;
    stream.piece = piece;
    clap::OStream out{&stream, [](const clap::OStream* self, const void* buffer, std::uint64_t size) -> std::int64_t {
                          auto& state = *static_cast<ByteStream*>(self->ctx);
                          // Takes at most `piece` bytes and reports how many, so the plug-in must
                          // go on with the rest. With a piece of 100, a state of 265 bytes offered
                          // whole each time goes out as 100, 100 and 65.
                          const std::size_t taken = std::min<std::size_t>(static_cast<std::size_t>(size), state.piece);
                          const auto* bytes = static_cast<const unsigned char*>(buffer);
                          state.written.insert(state.written.end(), bytes, bytes + taken);
                          return static_cast<std::int64_t>(taken);
                      }};
    const auto* extension = Ext<clap::PluginState>(clap::ExtState);
    // If the plug-in reports failure, bytes already written are discarded and not returned as a
    // partial state.
    if (!extension->save(plugin, &out)) return std::nullopt;
    return stream.written;
}

namespace {

// The reading side for Load and LoadFailingAfter. With 300 bytes, pieces of 16 and failAfter 40,
// large requests get 16, 16 and 8 bytes, then -1.
std::int64_t CLAP_ABI readPiece(const clap::IStream* self, void* buffer, std::uint64_t size) {
    auto& state = *static_cast<ByteStream*>(self->ctx);
    if (state.position >= state.failAfter) return -1;
    // Cannot wrap below zero: the check above and the cap on `given` keep position within both
    // limits. If failAfter lies beyond the data, the stream ends normally and does not fail.
    const std::size_t left = std::min(state.bytes->size(), state.failAfter) - state.position;
    const std::size_t given = std::min({static_cast<std::size_t>(size), state.piece, left});
    // At the end `given` is 0, which tells the plug-in the stream is over. The copy is skipped
    // then, as an empty vector's data may be null.
    if (given > 0) std::memcpy(buffer, state.bytes->data() + state.position, given);
    state.position += given;
    return static_cast<std::int64_t>(given);
}

}  // namespace

bool ClapTestInstance::Load(const std::vector<unsigned char>& bytes, std::size_t piece) const {
    ByteStream stream;
    stream.bytes = &bytes;
    stream.piece = piece;
    // The stream and its state live on this stack frame and `bytes` is borrowed, so they are valid
    // only during the load call.
    const clap::IStream in{&stream, readPiece};
    return Ext<clap::PluginState>(clap::ExtState)->load(plugin, &in);
}

bool ClapTestInstance::LoadFailingAfter(const std::vector<unsigned char>& bytes, std::size_t before) const {
    ByteStream stream;
    stream.bytes = &bytes;
    // Small pieces let several reads succeed before the failure, so the plug-in meets it with part
    // of the state in hand. With `before` at 0 the first read fails.
    stream.piece = 16;
    stream.failAfter = before;
    const clap::IStream in{&stream, readPiece};
    return Ext<clap::PluginState>(clap::ExtState)->load(plugin, &in);
}
