// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginInstance.h"

#include "RenderError.h"

#include <array>
#include <cstring>

namespace {

// Channel counts beyond this are a corrupt record rather than a real plug-in.
constexpr int kMaxChannels = 256;

// The entry point's record, checked and linked to the host's context.
vst2::AEffect* createEffect(const PluginLibrary& library, HostContext& context, double sampleRate, int blockSize) {
    // The rate and block size go into the context before the entry point runs, because a plug-in
    // may call the host back from inside it and ask for them.
    context.sampleRate = sampleRate;
    context.blockSize = blockSize;
    vst2::AEffect* effect = nullptr;
    {
        // The scope spans the entry-point call alone. Until that call returns there is no record
        // to attach the context to; attachHostContext makes that link below.
        ConstructionScope scope(context);
        effect = library.createEffect(hostCallback);
    }
    if (effect == nullptr) throw RenderError("the plug-in refused to create an instance: " + library.path().string());
    // The magic is compared before any other field is used, since a library with a symbol of the
    // right name can still return something else.
    if (effect->magic != vst2::kEffectMagic) {
        throw RenderError("not a VST 2.x effect (bad record magic): " + library.path().string());
    }
    attachHostContext(*effect, context);
    return effect;
}

}  // namespace

// Members initialise in the order the class declares them: context_ first, since createEffect
// fills it, then effect_, then parameters_, which dereferences effect_. Reordering the
// declarations would break this.
PluginInstance::PluginInstance(const PluginLibrary& library, double sampleRate, int blockSize)
    : effect_(createEffect(library, context_, sampleRate, blockSize)), parameters_(*effect_) {
    dispatch(vst2::effOpen);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(vst2::effSetBlockSize, 0, blockSize);
    const bool channelsUsable = effect_->numInputs >= 0 && effect_->numInputs <= kMaxChannels &&
                                effect_->numOutputs > 0 && effect_->numOutputs <= kMaxChannels;
    const bool parametersUsable =
        effect_->numParams == 0 ||
        (effect_->numParams > 0 && effect_->setParameter != nullptr && effect_->getParameter != nullptr);
    // The record is judged after opening, so values the plug-in changes while it opens are the
    // ones checked. A destructor does not run for a constructor that throws, so effClose has to be
    // sent here.
    if (!channelsUsable || !parametersUsable || effect_->processReplacing == nullptr) {
        dispatch(vst2::effClose);
        throw RenderError("the plug-in's record is not a usable audio effect: " + library.path().string());
    }
}

// Suspending first does nothing unless the instance is resumed. effClose comes last because a VST
// 2.x effect frees itself there, so effect_ must not be used afterwards.
PluginInstance::~PluginInstance() {
    suspend();
    dispatch(vst2::effClose);
}

std::string PluginInstance::effectName() const { return text(vst2::effGetEffectName, 0); }
std::string PluginInstance::vendorName() const { return text(vst2::effGetVendorString, 0); }
std::string PluginInstance::productName() const { return text(vst2::effGetProductString, 0); }
vst2::Int32 PluginInstance::vendorVersion() const {
    return static_cast<vst2::Int32>(dispatch(vst2::effGetVendorVersion));
}

void PluginInstance::setProgram(int program) { dispatch(vst2::effSetProgram, 0, program); }
std::string PluginInstance::programName() const { return text(vst2::effGetProgramName, 0); }

void PluginInstance::setProgramName(const std::string& name) {
    std::array<char, 25> buffer{};  // the interface's program names hold 24 characters
    // At most 24 bytes are copied and the zeroed 25th stays as terminator, so a name of 30
    // characters arrives as its first 24.
    std::strncpy(buffer.data(), name.c_str(), buffer.size() - 1);
    dispatch(vst2::effSetProgramName, 0, 0, buffer.data());
}

std::vector<std::uint8_t> PluginInstance::chunk(ChunkScope scope) const {
    // The plug-in answers with a pointer to memory it owns, so the bytes are copied out at once. A
    // size of zero or less, or a null pointer, becomes an empty vector, which savePreset takes as
    // having no chunk.
    void* data = nullptr;
    const vst2::IntPtr size = dispatch(vst2::effGetChunk, static_cast<vst2::Int32>(scope), 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool PluginInstance::setChunk(const std::vector<std::uint8_t>& bytes, ChunkScope scope) {
    // This has to be read before the new state is sent, as it is what the fallback below compares
    // with.
    const std::vector<std::uint8_t> before = chunk(scope);
    std::vector<std::uint8_t> copy = bytes;  // the plug-in may keep or modify what it is given
    if (dispatch(vst2::effSetChunk, static_cast<vst2::Int32>(scope), static_cast<vst2::IntPtr>(copy.size()),
                 copy.data()) != 0) {
        return true;
    }
    const std::vector<std::uint8_t> after = chunk(scope);
    // Say the plug-in held A and was given B. Holding B now counts as taken, and so does some C,
    // as when it rewrites the state in its own form; still holding A counts as refused, unless B
    // was equal to A.
    return after == bytes || after != before;
}

// With zero frames no sample is read or written, so every input and output can point at the same
// single float. The transport position does not move either.
int PluginInstance::settledLatency() {
    std::vector<float> silence(1, 0.0f);
    std::vector<float*> inputs(static_cast<std::size_t>(numInputs()), silence.data());
    std::vector<float*> outputs(static_cast<std::size_t>(numOutputs()), silence.data());
    process(inputs.data(), outputs.data(), 0);
    return latency();
}

// The mains go on before processing starts, and suspend() undoes the two in reverse. The flag
// turns repeated calls into no-ops, so the pairs stay balanced.
void PluginInstance::resume() {
    if (resumed_) return;
    dispatch(vst2::effMainsChanged, 0, 1);
    dispatch(vst2::effStartProcess);
    resumed_ = true;
}

void PluginInstance::suspend() {
    if (!resumed_) return;
    dispatch(vst2::effStopProcess);
    dispatch(vst2::effMainsChanged, 0, 0);
    resumed_ = false;
}

void PluginInstance::process(float** inputs, float** outputs, int frames) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
    // The position moves on after the call, so during a block it still names that block's first
    // frame.
    context_.samplePosition += frames;
}

// Callers must have seen canProcessDouble() return true: the constructor checks only the
// single-precision entry.
void PluginInstance::process(double** inputs, double** outputs, int frames) {
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    context_.samplePosition += frames;
}

std::string PluginInstance::text(vst2::Int32 opcode, int index) const { return effectText(*effect_, opcode, index); }

vst2::IntPtr PluginInstance::dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                      float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}
