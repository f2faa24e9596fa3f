// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of host calls on one instance: parameters with any float
// (NaN, infinities, huge), texts, chunks, rates, switching, MIDI, editor
// calls and blocks of random size holding random samples, NaN and infinities
// included.
//
// Checked beyond the sanitizers: every block's output is finite, whatever
// came before it (also at sample rates where the filters are designed
// outside their stable range), and every text answer is terminated.
#include "FuzzChecks.h"

#include "platform/kit/CFrame.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns the fuzzer's bytes into a sequence of host calls on one plug-in instance. The entry point
// wraps the bytes in a provider, and run() starts the instance and lets step() draw one call after
// another until the bytes run out. Calls share the instance, whose state carries over from step to
// step, and editorOpen, which decides what an editor step may do. The constant bounds both the
// block size announced at start and the frames of a block.
constexpr int kMaxBlockSize = 4096;

// Draws 0 to 3: 0 picks from the table, 1 takes any finite value of the type, and 2 or 3 give a
// value from -1 to 1, so half of the draws look like ordinary audio. The table is the only source
// of NaN and infinities. Its 1e-40 is denormal as a float but normal as a double.
template <typename Sample>
Sample FuzzedSample(FuzzedDataProvider& input) {
    static constexpr double kSpecial[] = {0.0,
                                          1.0,
                                          -1.0,
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          1e30,
                                          -1e30,
                                          1e-40,
                                          std::numeric_limits<double>::max()};
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return static_cast<Sample>(input.PickValueInArray(kSpecial));
    case 1:
        return input.ConsumeFloatingPoint<Sample>();
    default:
        return static_cast<Sample>(input.ConsumeFloatingPointInRange<double>(-1.0, 1.0));
    }
}

// Half of the draws use the whole finite range of float, the other half stay between 0 and 1, the
// range a parameter normally has, so that ordinary settings are reached too.
float FuzzedFloat(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeFloatingPoint<float>();
    return input.ConsumeProbability<float>();
}

class CallSequence {
public:
    explicit CallSequence(FuzzedDataProvider& input) : input(input) {}

    // step() draws its choice first and so uses up at least one byte, which makes the loop end.
    void run() {
        FuzzCheck(plugin.created(), "instance not created");
        plugin.start(44100.0f, kMaxBlockSize);
        while (input.remaining_bytes() > 0) step();
        if (editorOpen) plugin.dispatch(vst2::effEditClose);
    }

private:
    void step() {
        switch (input.ConsumeIntegralInRange<int>(0, 12)) {
        case 0:
            plugin.setParameter(parameterIndex(), FuzzedFloat(input));
            break;
        case 1:
            plugin.getParameter(parameterIndex());
            break;
        case 2:
            process<float>();
            break;
        case 3:
            process<double>();
            break;
        case 4:
            readText();
            break;
        case 5:
            chunkRoundTrip();
            break;
        case 6:
            foreignChunk();
            break;
        case 7:
            setSampleRate();
            break;
        case 8:
            plugin.dispatch(vst2::effMainsChanged, 0, input.ConsumeBool() ? 1 : 0);
            break;
        case 9:
            midi();
            break;
        case 10:
            editor();
            break;
        case 11:
            programName();
            break;
        default:
            otherOpcode();
            break;
        }
    }

    // Half of the indexes lie from -1 to kParameterCount, both included, which often hits the
    // values just outside a range counted from zero; the others may be any 32-bit number.
    vst2::Int32 parameterIndex() {
        return input.ConsumeBool() ? input.ConsumeIntegralInRange<vst2::Int32>(-1, kParameterCount)
                                   : input.ConsumeIntegral<vst2::Int32>();
    }

    template <typename Sample>
    void process() {
        const int frames = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(0, 64)
                                               : input.ConsumeIntegralInRange<int>(0, kMaxBlockSize);
        StereoBuffers<Sample> buffers(static_cast<std::size_t>(frames));
        // Only the left input is filled, and only while bytes remain, so the end of a long block
        // keeps what the buffers were created with.
        for (int i = 0; i < frames && input.remaining_bytes() > 0; ++i)
            buffers.inputLeft[static_cast<std::size_t>(i)] = FuzzedSample<Sample>(input);
        plugin.process(buffers.inputs(), buffers.outputs(), frames);
        FuzzCheck(AllFinite(buffers, frames), "output not finite");
    }

    void readText() {
        static constexpr vst2::Int32 kTextOpcodes[] = {
            vst2::effGetParamDisplay, vst2::effGetParamName,    vst2::effGetParamLabel,   vst2::effGetProgramName,
            vst2::effGetEffectName,   vst2::effGetVendorString, vst2::effGetProductString};
        // Starts zeroed, so a request that writes nothing still passes as an empty text; up to 255
        // characters and the terminator fit.
        std::array<char, 256> text{};
        plugin.dispatch(input.PickValueInArray(kTextOpcodes), parameterIndex(), 0, text.data());
        FuzzCheck(std::char_traits<char>::length(text.data()) < text.size(), "text not terminated");
    }

    void chunkRoundTrip() {
        void* data = nullptr;
        const vst2::IntPtr size = plugin.dispatch(vst2::effGetChunk, input.ConsumeBool() ? 1 : 0, 0, &data);
        FuzzCheck(size == 260 && data != nullptr, "the saved state is not 260 bytes");
        // The answer points at memory the plug-in handed out, so the state is copied first and the
        // set request reads from the test's own storage.
        std::vector<char> copy(static_cast<char*>(data), static_cast<char*>(data) + size);
        plugin.dispatch(vst2::effSetChunk, 0, size, copy.data());
    }

    void foreignChunk() {
        // Lengths from 0 to 300 fall on both sides of the 260 bytes of a real state, so short,
        // exact and overlong chunks are all possible.
        std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 300));
        // Most foreign chunks carry the marker, so that their values are read.
        if (bytes.size() >= 4 && input.ConsumeBool()) {
            const float marker = -1000.0f;
            std::memcpy(bytes.data(), &marker, sizeof marker);
        }
        plugin.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(bytes.size()),
                        bytes.empty() ? nullptr : bytes.data());
    }

    void setSampleRate() {
        static constexpr float kRates[] = {8000, 22050, 44100, 48000, 88200, 96000, 192000, 384000, 768000};
        const float sampleRate =
            input.ConsumeBool() ? input.PickValueInArray(kRates) : input.ConsumeFloatingPoint<float>();
        plugin.dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
        // Resuming is left to chance, so blocks also run at a new rate that no resume has
        // followed.
        if (input.ConsumeBool()) plugin.dispatch(vst2::effMainsChanged, 0, 1);
    }

    void midi() {
        std::array<vst2::VstMidiEvent, 4> midiEvents{};
        struct {
            vst2::Int32 numEvents;
            vst2::IntPtr reserved;
            vst2::VstEvent* events[4];
        } list{};
        // At most 4, the room in the list; zero and negative counts are drawn as well. The loop
        // below sets all four entries whatever the count is.
        list.numEvents = input.ConsumeIntegralInRange(-2, 4);
        for (std::size_t i = 0; i < midiEvents.size(); ++i) {
            midiEvents[i].type = input.ConsumeBool() ? vst2::kVstMidiType : input.ConsumeIntegral<vst2::Int32>();
            midiEvents[i].byteSize = sizeof(vst2::VstMidiEvent);
            list.events[i] = input.ConsumeBool() ? reinterpret_cast<vst2::VstEvent*>(&midiEvents[i]) : nullptr;
        }
        plugin.dispatch(vst2::effProcessEvents, 0, 0, &list);
    }

    void editor() {
        // A closed editor can only be opened in this step; the mouse calls below need the frame of
        // an open one. An open request not answered with 1 leaves the flag false, and a later step
        // tries again.
        if (!editorOpen) {
            editorOpen = plugin.dispatch(vst2::effEditOpen) == 1;
            return;
        }
        CFrame* frame = plugin.editor().getFrame();
        const CPoint where(input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>());
        const auto buttons = input.ConsumeIntegral<std::int32_t>();
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            frame->mouseDown(where, buttons);
            break;
        case 1:
            frame->mouseMoved(where, buttons);
            break;
        case 2:
            frame->mouseUp(where, buttons);
            break;
        case 3:
            frame->invalid();
            plugin.dispatch(vst2::effEditIdle);
            break;
        case 4:
            plugin.dispatch(vst2::effEditIdle);
            break;
        default:
            plugin.dispatch(vst2::effEditClose);
            editorOpen = false;
            break;
        }
    }

    void programName() {
        std::string name = input.ConsumeRandomLengthString(64);
        plugin.dispatch(vst2::effSetProgramName, 0, 0, name.data());
    }

    // Any other request a host might send, with no buffer. Closing is left
    // out: it ends the instance.
    void otherOpcode() {
        vst2::Int32 opcode = input.ConsumeIntegralInRange<vst2::Int32>(-1, 90);
        // Editor opening and closing is left to editor(), since doing it here would leave
        // editorOpen out of step with the plug-in.
        if (opcode == vst2::effClose || opcode == vst2::effEditOpen || opcode == vst2::effEditClose) return;
        const auto index = input.ConsumeIntegral<vst2::Int32>();
        const auto value = input.ConsumeIntegral<vst2::IntPtr>();
        plugin.dispatch(opcode, index, value, nullptr, input.ConsumeFloatingPoint<float>());
    }

    FuzzedDataProvider& input;
    HostedPlugin plugin;
    bool editorOpen = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The temporary, and the instance in it, ends with this statement, so each input starts from a
    // new one.
    CallSequence(input).run();
    return 0;
}
