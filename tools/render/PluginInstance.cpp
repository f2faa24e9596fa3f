#include "PluginInstance.h"

#include "RenderError.h"

#include <array>
#include <cstring>

namespace {

// Channel counts beyond this are a corrupt record rather than a real plug-in.
constexpr int kMaxChannels = 256;

}  // namespace

PluginInstance::PluginInstance(const PluginLibrary& library, double sampleRate, int blockSize) {
    context_.sampleRate = sampleRate;
    context_.blockSize = blockSize;
    {
        ConstructionScope scope(context_);
        effect_ = library.createEffect(hostCallback);
    }
    if (effect_ == nullptr) throw RenderError("the plug-in refused to create an instance: " + library.path().string());
    if (effect_->magic != vst2::kEffectMagic) {
        throw RenderError("not a VST 2.x effect (bad record magic): " + library.path().string());
    }
    attachHostContext(*effect_, context_);
    dispatch(vst2::effOpen);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(vst2::effSetBlockSize, 0, blockSize);
    const bool channelsUsable = effect_->numInputs >= 0 && effect_->numInputs <= kMaxChannels &&
                                effect_->numOutputs > 0 && effect_->numOutputs <= kMaxChannels;
    const bool parametersUsable =
        effect_->numParams == 0 ||
        (effect_->numParams > 0 && effect_->setParameter != nullptr && effect_->getParameter != nullptr);
    if (!channelsUsable || !parametersUsable || effect_->processReplacing == nullptr) {
        dispatch(vst2::effClose);
        throw RenderError("the plug-in's record is not a usable audio effect: " + library.path().string());
    }
}

PluginInstance::~PluginInstance() {
    suspend();
    dispatch(vst2::effClose);
}

std::string PluginInstance::effectName() const { return text(vst2::effGetEffectName, 0); }
std::string PluginInstance::parameterName(int index) const { return text(vst2::effGetParamName, index); }
std::string PluginInstance::parameterLabel(int index) const { return text(vst2::effGetParamLabel, index); }
std::string PluginInstance::parameterDisplay(int index) const { return text(vst2::effGetParamDisplay, index); }

float PluginInstance::parameter(int index) const { return effect_->getParameter(effect_, index); }

void PluginInstance::setParameter(int index, float normalised) { effect_->setParameter(effect_, index, normalised); }

std::vector<std::uint8_t> PluginInstance::chunk() const {
    void* data = nullptr;
    const vst2::IntPtr size = dispatch(vst2::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

void PluginInstance::setChunk(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> copy = bytes;  // the plug-in may keep or modify what it is given
    dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(copy.size()), copy.data());
}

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
    context_.samplePosition += frames;
}

void PluginInstance::process(double** inputs, double** outputs, int frames) {
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    context_.samplePosition += frames;
}

// The interface's nominal text sizes are small and plug-ins routinely write
// more; a generous zeroed buffer with a forced terminator holds either.
std::string PluginInstance::text(vst2::Int32 opcode, int index) const {
    std::array<char, 512> buffer{};
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

vst2::IntPtr PluginInstance::dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                      float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}
