// SPDX-License-Identifier: GPL-3.0-or-later
// A small VST3 host of our own: it loads the bundle's module as a host does
// (dlopen or LoadLibrary, the module's entry, GetPluginFactory) and speaks to
// the plug-in only through the binary interface. Beside the loader it holds
// the host-side objects a plug-in is handed: parameter queues, a memory
// stream, a component handler that records, and a host context with a run
// loop whose timers the test fires by hand.
#pragma once

#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "vst3/Vst3Identity.h"
#include "vst3/Vst3Interface.h"

namespace vst3host {

using namespace vst3;

// Gives a host object the counting and interface lookup every object needs;
// the test owns it on its stack, so the count ends nothing.
template <typename Interface>
class HostObject : public Interface {
public:
    // Answers to FUnknown and to the one interface this object was built for. Any other id gets a
    // null pointer and kNoInterface, so a caller never keeps an old pointer after a refusal.
    tresult VST3_CALL queryInterface(const char* id, void** obj) override {
        if (iid::FUnknown.Is(id) || ownId().Is(id)) {
            *obj = static_cast<Interface*>(this);
            // A successful lookup hands the caller a reference of its own, which it must give back
            // with release.
            this->addRef();
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Counting here is bookkeeping alone: release deletes nothing, even at zero, because the
    // object's lifetime is that of the test's variable.
    uint32 VST3_CALL addRef() override { return ++references; }
    uint32 VST3_CALL release() override { return --references; }

    int references = 1;

private:
    // Left without a general definition: a host object for a new interface needs its own
    // specialisation below, or the program does not link.
    static const Uid& ownId();
};

// A full specialisation is an ordinary function, so it needs inline to stand in a header that
// several test files include.
template <>
inline const Uid& HostObject<IBStream>::ownId() {
    return iid::IBStream;
}
template <>
inline const Uid& HostObject<IParamValueQueue>::ownId() {
    return iid::IParamValueQueue;
}
template <>
inline const Uid& HostObject<IParameterChanges>::ownId() {
    return iid::IParameterChanges;
}
template <>
inline const Uid& HostObject<IComponentHandler>::ownId() {
    return iid::IComponentHandler;
}
template <>
inline const Uid& HostObject<IRunLoop>::ownId() {
    return iid::IRunLoop;
}

// A byte vector with one position shared by reading and writing. After a write the position stands
// at the end of what was written, so call rewind before reading it back.
class MemoryStream final : public HostObject<IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

    // A short read is no error: it copies what is left and reports the number through done. With
    // 10 bytes, position 8 and count 4, it copies 2 and returns kResultOk; at the end, or for a
    // negative count, it copies 0.
    tresult VST3_CALL read(void* buffer, int32 count, int32* done) override {
        const auto n = static_cast<std::size_t>(std::max(0, std::min<int32>(count, static_cast<int32>(left()))));
        if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (done != nullptr) *done = static_cast<int32>(n);
        return kResultOk;
    }
    // Overwrites from the position on and grows the vector only when the data reaches past its
    // end. With 4 bytes, position 6 and count 2, the size becomes 8 and bytes 4 and 5 are zero.
    tresult VST3_CALL write(void* buffer, int32 count, int32* done) override {
        if (count < 0) return kInvalidArgument;
        const auto* from = static_cast<const unsigned char*>(buffer);
        bytes.resize(std::max(bytes.size(), position + static_cast<std::size_t>(count)));
        if (count > 0) std::memcpy(bytes.data() + position, from, static_cast<std::size_t>(count));
        position += static_cast<std::size_t>(count);
        if (done != nullptr) *done = count;
        return kResultOk;
    }
    tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) override {
        // Any mode other than set or current counts from the end, so pos is then usually zero or
        // negative.
        const int64 base = mode == kIBSeekSet   ? 0
                           : mode == kIBSeekCur ? static_cast<int64>(position)
                                                : static_cast<int64>(bytes.size());
        // A target before the start is refused and the position stays put. A target past the end
        // is allowed: reads there give 0 bytes, and a write fills the gap with zeros.
        if (base + pos < 0) return kInvalidArgument;
        position = static_cast<std::size_t>(base + pos);
        if (result != nullptr) *result = static_cast<int64>(position);
        return kResultOk;
    }
    tresult VST3_CALL tell(int64* pos) override {
        if (pos != nullptr) *pos = static_cast<int64>(position);
        return kResultOk;
    }

    // The check comes first because the position may lie beyond the end, where the unsigned
    // subtraction would wrap to a huge number.
    std::size_t left() const { return position < bytes.size() ? bytes.size() - position : 0; }
    void rewind() { position = 0; }

    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

// The changes of one parameter within one block, as pairs of frame offset and normalised value.
class ParamQueue final : public HostObject<IParamValueQueue> {
public:
    explicit ParamQueue(ParamID id) : id(id) {}
    ParamID VST3_CALL getParameterId() override { return id; }
    int32 VST3_CALL getPointCount() override { return static_cast<int32>(points.size()); }
    tresult VST3_CALL getPoint(int32 index, int32* offset, ParamValue* value) override {
        if (index < 0 || index >= getPointCount()) return kInvalidArgument;
        *offset = points[static_cast<std::size_t>(index)].first;
        *value = points[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    // Points stay in the order of the calls and are not sorted by offset, so the test adds them in
    // the order the plug-in should see. The index handed back is that of the new point.
    tresult VST3_CALL addPoint(int32 offset, ParamValue value, int32* index) override {
        points.emplace_back(offset, value);
        if (index != nullptr) *index = getPointCount() - 1;
        return kResultOk;
    }

    ParamID id;
    std::vector<std::pair<int32, ParamValue>> points;
};

// The set of queues passed to one process call, at most one queue for each parameter when they are
// made through addParameterData.
class ParamChanges final : public HostObject<IParameterChanges> {
public:
    int32 VST3_CALL getParameterCount() override { return static_cast<int32>(queues.size()); }
    IParamValueQueue* VST3_CALL getParameterData(int32 index) override {
        return index >= 0 && index < getParameterCount() ? &queues[static_cast<std::size_t>(index)] : nullptr;
    }
    // Looks for an existing queue first, so a second change of the same parameter joins the first.
    // Both pointers must be valid, as they are used unchecked.
    IParamValueQueue* VST3_CALL addParameterData(const ParamID* id, int32* index) override {
        for (std::size_t k = 0; k < queues.size(); ++k)
            if (queues[k].id == *id) {
                *index = static_cast<int32>(k);
                return &queues[k];
            }
        // Growing the vector may move the queues, so a pointer returned earlier holds only until
        // another parameter is added or clear is called.
        queues.emplace_back(*id);
        *index = getParameterCount() - 1;
        return &queues.back();
    }

    // A point at `offset` for parameter `id`, its queue made on first use.
    void add(ParamID id, int32 offset, ParamValue value) {
        int32 index = 0;
        int32 point = 0;
        // The queue pointer is used at once and not kept, so a later move of the queues does no
        // harm here.
        addParameterData(&id, &index)->addPoint(offset, value, &point);
    }
    // Drops whole queues and not just their points, so a parameter that does not change in the
    // next block is not listed in it at all.
    void clear() { queues.clear(); }

    std::vector<ParamQueue> queues;
};

// Accepts each call and writes it down, so a test can look afterwards at what the plug-in told its
// host, and in which order.
class RecordingHandler final : public HostObject<IComponentHandler> {
public:
    tresult VST3_CALL beginEdit(ParamID id) override { return note("begin", id); }
    tresult VST3_CALL performEdit(ParamID id, ParamValue value) override {
        // Holds the value of the latest performEdit, whichever parameter it was for; the id is
        // found in edits.
        lastValue = value;
        return note("perform", id);
    }
    tresult VST3_CALL endEdit(ParamID id) override { return note("end", id); }
    tresult VST3_CALL restartComponent(int32 flags) override {
        // The flags are kept as one combined number per call, so a test masks out the bit it is
        // looking for.
        restarts.push_back(flags);
        return kResultOk;
    }

    std::vector<std::string> edits;
    std::vector<int32> restarts;
    ParamValue lastValue = 0;

private:
    tresult note(const char* what, ParamID id) {
        // An edit is stored as its step and its id, so performEdit for parameter 9 reads "perform
        // 9".
        edits.push_back(std::string(what) + " " + std::to_string(id));
        return kResultOk;
    }
};

// A host context that offers only a run loop; its timers fire when the test
// says so, on the test's thread (the UI thread of this host).
class ManualRunLoop final : public HostObject<IRunLoop> {
public:
    tresult VST3_CALL registerEventHandler(IEventHandler* handler, int fd) override {
        handlers.emplace_back(handler, fd);
        return kResultOk;
    }
    tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) override {
        // Removes each entry of this handler, whatever descriptor it was registered with.
        std::erase_if(handlers, [handler](const auto& entry) { return entry.first == handler; });
        return kResultOk;
    }
    // The interval is ignored since fireTimers sets the pace. The handler is stored without a
    // reference, so it must unregister before it is destroyed.
    tresult VST3_CALL registerTimer(ITimerHandler* handler, uint64 /*milliseconds*/) override {
        timers.push_back(handler);
        return kResultOk;
    }
    tresult VST3_CALL unregisterTimer(ITimerHandler* handler) override {
        std::erase(timers, handler);
        return kResultOk;
    }
    void fireTimers() {
        // Walks a copy, because onTimer may register or unregister timers and so change the list
        // during the loop. The round calls the timers that were registered when it began.
        for (ITimerHandler* timer : std::vector<ITimerHandler*>(timers)) timer->onTimer();
    }

    std::vector<std::pair<IEventHandler*, int>> handlers;
    std::vector<ITimerHandler*> timers;
};

// A host frame that offers the host's run loop, as a Linux host's does, and
// records the sizes the view asks for.
class RunLoopFrame final : public IPlugFrame {
public:
    tresult VST3_CALL queryInterface(const char* id, void** obj) override {
        if (iid::IRunLoop.Is(id)) return loop.queryInterface(id, obj);
        if (iid::FUnknown.Is(id) || iid::IPlugFrame.Is(id)) {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 VST3_CALL addRef() override { return ++references; }
    uint32 VST3_CALL release() override { return --references; }
    tresult VST3_CALL resizeView(IPlugView*, ViewRect* size) override {
        resizes.push_back(*size);
        return kResultOk;
    }

    std::vector<ViewRect> resizes;

    ManualRunLoop loop;
    int references = 1;
};

// The bundle's module, loaded and entered as a host does (no factory from a
// module whose entry is missing or refuses), and its factory.
class Module {
public:
    // Each step depends on the one before: load, entry, then factory. A failure throws nothing but
    // leaves factory null, which Instance accepts and which the tests then notice.
    explicit Module(const std::string& path) {
#if defined(_WIN32)
        handle = LoadLibraryA(path.c_str());
        if (handle != nullptr) {
            auto entry = reinterpret_cast<bool (*)()>(symbol("InitDll"));
            // Set only if the entry exists and returned true, since the destructor must call the
            // exit function just for a module that was really entered.
            entered = entry != nullptr && entry();
        }
#else
        // RTLD_NOW resolves all functions at load time, so an unresolved one fails here and not in
        // the middle of a test; RTLD_LOCAL keeps the module's symbols from serving libraries
        // loaded later.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            auto entry = reinterpret_cast<bool (*)(void*)>(symbol("ModuleEntry"));
            // On this platform the entry is given the module's own handle from dlopen.
            entered = entry != nullptr && entry(handle);
        }
#endif
        if (!entered) return;
        using GetFactory = IPluginFactory*(VST3_CALL*)();
        if (auto get = reinterpret_cast<GetFactory>(symbol("GetPluginFactory"))) factory = get();
    }
    // The order is fixed: the factory's code lives in the module, so it is released first, then
    // the module is told to exit, and unloading comes last. Declare a Module before its Instances,
    // so that they are destroyed while it is still loaded.
    ~Module() {
        if (factory != nullptr) factory->release();
#if defined(_WIN32)
        if (entered) reinterpret_cast<bool (*)()>(symbol("ExitDll"))();
        if (handle != nullptr) FreeLibrary(static_cast<HMODULE>(handle));
#else
        if (entered) reinterpret_cast<bool (*)()>(symbol("ModuleExit"))();
        if (handle != nullptr) dlclose(handle);
#endif
    }
    // A copy would release the factory and unload the module a second time.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Gives null both for a missing name and for a module that did not load, so the entry-point
    // test can ask without checking first.
    void* symbol(const char* name) const {
        if (handle == nullptr) return nullptr;
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
        return dlsym(handle, name);
#endif
    }

    IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    bool entered = false;
};

// A plug-in's UTF-16 text as ASCII, and ASCII as the host's UTF-16.
inline std::string Narrow(const char16* text) {
    std::string out;
    // Each unit is cut to one char, so only ASCII comes through unchanged. The text must end in a
    // zero, which is where the loop stops.
    for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
}

inline std::vector<char16> Wide(const std::string& text) {
    std::vector<char16> out(text.begin(), text.end());
    // The plug-in reads up to a terminating zero, which the range copied from the string does not
    // include.
    out.push_back(0);
    return out;
}

// On success the caller owns a reference and must release it. Interface and id have to name the
// same interface: the pointer comes back as void* and the cast checks nothing.
template <typename Interface>
Interface* Query(FUnknown* object, const Uid& id) {
    void* found = nullptr;
    if (object == nullptr || object->queryInterface(id.data(), &found) != kResultOk) return nullptr;
    return static_cast<Interface*>(found);
}

// One plug-in instance made by the factory, with its processor and
// controller interfaces, initialised with a context and released at the end.
class Instance {
public:
    // Any failure shows in initialized staying false, so tests assert that, or the result of
    // start, before they go on.
    explicit Instance(IPluginFactory* factory, FUnknown* context = nullptr) {
        void* made = nullptr;
        if (factory == nullptr ||
            factory->createInstance(vst3glue::kClassId.data(), iid::IComponent.data(), &made) != kResultOk)
            return;
        component = static_cast<IComponent*>(made);
        processor = Query<IAudioProcessor>(component, iid::IAudioProcessor);
        controller = Query<IEditController>(component, iid::IEditController);
        initialized = component->initialize(context) == kResultOk;
    }
    // Undoes the constructor in reverse: the controller drops its handler while it is still alive,
    // both extra interfaces are released, and the component is terminated before its last
    // reference goes. terminate is called only if initialize succeeded.
    ~Instance() {
        if (controller != nullptr) {
            controller->setComponentHandler(nullptr);
            controller->release();
        }
        if (processor != nullptr) processor->release();
        if (component != nullptr) {
            if (initialized) component->terminate();
            component->release();
        }
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // What a host does before the first block: buses, setup, on.
    bool start(double rate, int32 maxBlock, int32 sampleSize) {
        SpeakerArrangement stereo = kStereo;
        ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
        // The chain stops at the first refusal, so later steps never run on a plug-in that turned
        // down an earlier one. The setup has to come before activation, and processing is switched
        // on last. The processor must not be null.
        return processor->setBusArrangements(&stereo, 1, &stereo, 1) == kResultTrue &&
               processor->setupProcessing(&setup) == kResultOk && component->activateBus(kAudio, kInput, 0, 1) == 0 &&
               component->activateBus(kAudio, kOutput, 0, 1) == kResultOk && component->setActive(1) == kResultOk &&
               processor->setProcessing(1) == kResultOk;
    }
    // Takes back the last two steps of start in reverse order. The instance can then be started
    // again, as the latency test does after each change.
    void stop() {
        processor->setProcessing(0);
        component->setActive(0);
    }

    // One block of two channels at the sample type's precision; the right
    // input is given too, as hosts do.
    template <typename Sample>
    tresult process(Sample** inputs, Sample** outputs, int32 frames, IParameterChanges* changes = nullptr) {
        AudioBusBuffers in{};
        AudioBusBuffers out{};
        in.numChannels = out.numChannels = 2;
        if constexpr (sizeof(Sample) == sizeof(float)) {
            in.channelBuffers32 = inputs;
            out.channelBuffers32 = outputs;
        } else {
            in.channelBuffers64 = inputs;
            out.channelBuffers64 = outputs;
        }
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = changes;
        const tresult result = processor->process(&data);
        outputSilenceFlags = out.silenceFlags;
        return result;
    }

    // An empty result can mean that getState failed as well as that nothing was written.
    std::vector<unsigned char> state() {
        MemoryStream stream;
        return component->getState(&stream) == kResultOk ? stream.bytes : std::vector<unsigned char>{};
    }
    tresult load(const std::vector<unsigned char>& bytes) {
        MemoryStream stream(bytes);
        const tresult result = component->setState(&stream);
        if (result == kResultOk) {
            // The component has moved the position, so without the rewind the controller would not
            // read the same state from its start. It is told only after the component accepted the
            // bytes, and the result returned is the component's alone.
            stream.rewind();
            controller->setComponentState(&stream);
        }
        return result;
    }

    // What the last block said of its output channels (bit per channel).
    uint64 outputSilenceFlags = 0;
    // Each of the three pointers holds its own reference, though all may lead to one object. They
    // are null if creation failed, and processor or controller also if the plug-in lacks that
    // interface.
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    bool initialized = false;
};

}  // namespace vst3host
