// SPDX-License-Identifier: GPL-3.0-or-later
// The host services: answers without an adapter, time queries, MIDI in and
// out, and the record settings they make.
#include "AdapterFixture.h"
#include "host/HostServices.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(HostServicesWithoutAdapter, EveryServiceAnswersZeroAndWritesNothing) {
    double value = 5.0;
    std::int32_t midi = 5;
    // Wrapping the calls as functions returning double lets integer and floating answers share one
    // loop. The output variables start at 5, so even a written zero would show afterwards.
    const std::vector<std::function<double()>> services{
        [] { return HostGetNumInputs(nullptr); },
        [] { return HostGetNumOutputs(nullptr); },
        [] { return HostSetNumInputs(nullptr, 2); },
        [] { return HostSetNumOutputs(nullptr, 2); },
        [] { return HostSetUniqueId(nullptr, 1); },
        [] { return HostSetInitialDelay(nullptr, 64); },
        [] { return HostSetIsSynth(nullptr, true); },
        [] { return HostSetProgramsAreChunks(nullptr, true); },
        [] { return HostGetSampleRate(nullptr); },
        [] { return HostGetBlockSize(nullptr); },
        [] { return HostGetTempo(nullptr); },
        [] { return HostIsPlaying(nullptr); },
        [] { return HostIsRecording(nullptr); },
        [] { return HostGetPpqPosition(nullptr); },
        [] { return HostGetBarStartPosition(nullptr); },
        [&] { return HostGetTimeSignature(nullptr, &value, &value, &value); },
        [] { return HostUpdateDisplay(nullptr); },
        [] { return HostAutomateParameter(nullptr, 0, 0.5); },
        [] { return HostSendMidi(nullptr, 0, 0x90, 60, 100); },
        [] { return HostSendSysex(nullptr, 0, "\xF0\xF7", 2); },
        [&] { return HostReceiveMidi(nullptr, &midi, &midi, &midi, &midi); },
        [] { return HostCreateEditor(nullptr, 704, 272); },
        [] { return HostRepaintEditor(nullptr); },
    };
    for (std::size_t i = 0; i < services.size(); ++i) {
        // The number printed on failure is the position in the list above, counted from 0: service
        // 10 is HostGetTempo.
        EXPECT_EQ(services[i](), 0.0) << "service " << i;
    }
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(midi, 5);
}

class TimeQueryTest : public AdapterFixture {
protected:
    // The host is given a pointer to this record, not a copy, so a test can change a field between
    // two queries and the next one sees it.
    vst2::VstTimeInfo time{};
};

TEST_F(TimeQueryTest, AHostWithoutTimeInformationGivesZerosAndLeavesOutputsAlone) {
    host.timeAnswer = nullptr;
    // The outputs start at -1 rather than 0, so that an output left alone can be told from one set
    // to zero.
    double tempo = -1.0;
    double numerator = -1.0;
    double denominator = -1.0;
    EXPECT_EQ(HostGetTempo(adapter), 0.0);
    EXPECT_EQ(HostIsPlaying(adapter), 0);
    EXPECT_EQ(HostIsRecording(adapter), 0);
    EXPECT_EQ(HostGetPpqPosition(adapter), 0.0);
    EXPECT_EQ(HostGetBarStartPosition(adapter), 0.0);
    EXPECT_EQ(HostGetTimeSignature(adapter, &tempo, &numerator, &denominator), 0);
    EXPECT_EQ(tempo, -1.0);
    EXPECT_EQ(numerator, -1.0);
    EXPECT_EQ(denominator, -1.0);
}

TEST_F(TimeQueryTest, EachQueryAsksAnewWithItsFilterAndReadsItsField) {
    // The values all differ, so a query that reads a neighbouring field fails. The two flags must
    // come back as plain 1.0 in the cases below, not as the flag's own bit value.
    time.tempo = 140.0;
    time.ppqPos = 13.5;
    time.barStartPos = 12.0;
    time.timeSigNumerator = 6;
    time.timeSigDenominator = 8;
    time.flags = vst2::kVstTransportPlaying | vst2::kVstTransportRecording;
    host.timeAnswer = &time;

    struct Case {
        std::function<double()> query;
        vst2::IntPtr filter;
        double answer;
    };
    const std::vector<Case> cases{
        {[this] { return HostGetTempo(adapter); }, 1024, 140.0},
        {[this] { return HostIsPlaying(adapter); }, 2, 1.0},
        {[this] { return HostIsRecording(adapter); }, 8, 1.0},
        {[this] { return HostGetPpqPosition(adapter); }, 512, 13.5},
        {[this] { return HostGetBarStartPosition(adapter); }, 2048, 12.0},
    };
    for (const Case& c : cases) {
        // Emptying the record before each query makes the comparison below exact: one request,
        // with this filter. A query answered from an earlier result would leave the record empty
        // and fail.
        host.timeFilters.clear();
        EXPECT_EQ(c.query(), c.answer) << c.filter;
        EXPECT_EQ(host.timeFilters, std::vector<vst2::IntPtr>{c.filter});
    }
    // Recording stays set while playing is dropped, so HostIsPlaying has to test its own bit and
    // not just any transport flag. It also has to ask again, since it answered 1 a moment ago.
    time.flags = vst2::kVstTransportRecording;
    EXPECT_EQ(HostIsPlaying(adapter), 0);
}

TEST_F(TimeQueryTest, TimeSignatureWritesThroughEveryPointerGiven) {
    time.tempo = 140.0;
    time.timeSigNumerator = 6;
    time.timeSigDenominator = 8;
    host.timeAnswer = &time;

    double tempo = 0.0;
    double numerator = 0.0;
    double denominator = 0.0;
    EXPECT_EQ(HostGetTimeSignature(adapter, &tempo, &numerator, &denominator), 1);
    // One request covers all three outputs: 9216 is 1024, the filter of the tempo query above,
    // plus 8192.
    EXPECT_EQ(host.timeFilters.back(), 9216);
    EXPECT_EQ(tempo, 140.0);
    EXPECT_EQ(numerator, 6.0);
    EXPECT_EQ(denominator, 8.0);

    // A null pointer means that the caller does not want that value. The other two are reset
    // first, so that the second call has to write them again.
    tempo = denominator = 0.0;
    EXPECT_EQ(HostGetTimeSignature(adapter, &tempo, nullptr, &denominator), 1);
    EXPECT_EQ(tempo, 140.0);
    EXPECT_EQ(denominator, 8.0);
}

class MidiRingTest : public AdapterFixture {
protected:
    // Delivers count note-ons in one list; event i carries delta frame i.
    void deliver(int count) {
        // The list holds just pointers to these events, so the vector has to stay alive and
        // unmoved until dispatch returns.
        std::vector<vst2::VstMidiEvent> events(static_cast<std::size_t>(count));
        // VstEvents ends in an array of pointers that continues past its declared length. Room for
        // count more pointers after the whole struct is therefore enough for any count used here.
        std::vector<char> list(sizeof(vst2::VstEvents) + sizeof(vst2::VstEvent*) * static_cast<std::size_t>(count));
        auto* header = reinterpret_cast<vst2::VstEvents*>(list.data());
        header->numEvents = count;
        vst2::VstEvent** slots = header->events;
        for (int i = 0; i < count; ++i) {
            vst2::VstMidiEvent& event = events[static_cast<std::size_t>(i)];
            event.type = vst2::kVstMidiType;
            event.byteSize = sizeof(vst2::VstMidiEvent);
            event.deltaFrames = i;
            event.midiData[0] = static_cast<char>(0x90);
            event.midiData[1] = 60;
            event.midiData[2] = 100;
            slots[i] = reinterpret_cast<vst2::VstEvent*>(&event);
        }
        EXPECT_EQ(dispatch(vst2::effProcessEvents, 0, 0, header), 1);
    }

    // Reading consumes the events, so a call leaves the ring empty for the next case. The delta
    // goes through a local variable because a receive from an empty ring writes zeros to its
    // outputs, which would otherwise overwrite the last real delta.
    int readable() {
        int count = 0;
        std::int32_t delta = 0;
        while (HostReceiveMidi(adapter, &delta, nullptr, nullptr, nullptr) == 1) {
            lastDelta = delta;
            ++count;
        }
        return count;
    }

    std::int32_t lastDelta = -1;
};

TEST_F(MidiRingTest, ANoteOnComesBackWithSignedBytesThenTheRingIsEmpty) {
    vst2::VstMidiEvent noteOn{};
    noteOn.type = vst2::kVstMidiType;
    noteOn.byteSize = sizeof(noteOn);
    noteOn.deltaFrames = 17;
    noteOn.midiData[0] = static_cast<char>(0x90);
    noteOn.midiData[1] = 60;
    noteOn.midiData[2] = 100;
    // The sysex event stands in front of the note, so the first receive proves that it was passed
    // over without stopping the rest of the list.
    vst2::VstMidiSysexEvent sysex{};
    sysex.type = vst2::kVstSysExType;
    sysex.byteSize = sizeof(sysex);
    vst2::VstEvents list{};
    list.numEvents = 2;
    list.events[0] = reinterpret_cast<vst2::VstEvent*>(&sysex);
    list.events[1] = reinterpret_cast<vst2::VstEvent*>(&noteOn);
    EXPECT_EQ(dispatch(vst2::effProcessEvents, 0, 0, &list), 1);

    std::array<std::int32_t, 4> got{};
    EXPECT_EQ(HostReceiveMidi(adapter, &got[0], &got[1], &got[2], &got[3]), 1);
    // The status byte is handed on as a signed char: 0x90 is 144, and 144 - 256 = -112.
    EXPECT_EQ(got, (std::array<std::int32_t, 4>{17, -112, 60, 100}));
    // Filling with 9 shows that the zeros after the failed receive were written by the service.
    got.fill(9);
    EXPECT_EQ(HostReceiveMidi(adapter, &got[0], &got[1], &got[2], &got[3]), 0);
    EXPECT_EQ(got, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(MidiRingTest, TheRingHoldsFewerThanAThousandUnreadEvents) {
    struct Case {
        int delivered;
        int readable;
        std::int32_t lastDelta;
    };
    // The counts follow a ring of 1000 places in which equal read and write positions mean empty.
    // 999 events can all be read, 1000 bring the write position round to the read position and
    // nothing is left, and 1001 leave just the last one, with delta 1000. The final single event
    // shows that the ring still works after wrapping.
    const std::array<Case, 4> cases{{{999, 999, 998}, {1000, 0, -1}, {1001, 1, 1000}, {1, 1, 0}}};
    for (const Case& c : cases) {
        lastDelta = -1;
        deliver(c.delivered);
        EXPECT_EQ(readable(), c.readable) << c.delivered;
        EXPECT_EQ(lastDelta, c.lastDelta) << c.delivered;
    }
}

class SendTest : public AdapterFixture {};

TEST_F(SendTest, MidiGoesOutAsOneThirtyTwoByteEventInAOneEventList) {
    // An answer of exactly 1 counts as success; 2 is tried so that a test for merely nonzero would
    // fail.
    for (const vst2::IntPtr answer : {1, 0, 2}) {
        host.eventsAnswer = answer;
        host.sentEvents.clear();
        EXPECT_EQ(HostSendMidi(adapter, 5, 0x90, 64, 127), answer == 1);
        ASSERT_EQ(host.sentEvents.size(), 1u);
        EXPECT_EQ(host.sentListSizes.back(), 1);
        EXPECT_EQ(host.sentListTerminators.back(), nullptr);
        vst2::VstMidiEvent sent{};
        // The size is asserted before the copy, because memcpy reads sizeof(sent) bytes from the
        // stored event.
        ASSERT_EQ(host.sentEvents[0].size(), sizeof(sent));
        std::memcpy(&sent, host.sentEvents[0].data(), sizeof(sent));
        EXPECT_EQ(sent.type, vst2::kVstMidiType);
        EXPECT_EQ(sent.deltaFrames, 5);
        EXPECT_EQ(sent.flags, 0);
        EXPECT_EQ(static_cast<unsigned char>(sent.midiData[0]), 0x90);
        EXPECT_EQ(sent.midiData[1], 64);
        EXPECT_EQ(sent.midiData[2], 127);
        EXPECT_EQ(sent.midiData[3], 0);
    }
}

TEST_F(SendTest, SysexPointsAtTheCallersBytesWithTheRecordSizeOfThisBuild) {
    // The literal holds six bytes and a closing NUL, so the length is passed as 6 and not as
    // sizeof dump.
    const char dump[] = "\xF0\x7E\x7F\x06\x01\xF7";
    EXPECT_TRUE(HostSendSysex(adapter, 3, dump, 6));
    ASSERT_EQ(host.sentEvents.size(), 1u);
    vst2::VstMidiSysexEvent sent{};
    // Three fields of pointer width follow five 32-bit ones: 20 + 12 = 32 bytes with 4-byte
    // pointers, and 20 + 4 of padding + 24 = 48 with 8-byte pointers.
    ASSERT_EQ(host.sentEvents[0].size(), vst2::kPointers64 ? 48u : 32u);
    std::memcpy(&sent, host.sentEvents[0].data(), sizeof(sent));
    EXPECT_EQ(sent.type, vst2::kVstSysExType);
    EXPECT_EQ(sent.deltaFrames, 3);
    EXPECT_EQ(sent.dumpBytes, 6);
    // This compares addresses, not contents: the event refers to the caller's own buffer, which
    // must stay valid during the call.
    EXPECT_EQ(sent.sysexDump, dump);
    EXPECT_EQ(sent.resvd1, 0);
    EXPECT_EQ(sent.resvd2, 0);
}

TEST_F(SendTest, SettingsReachTheRecordAndAutomationReachesBothSides) {
    EXPECT_EQ(HostSetInitialDelay(adapter, 64), 1);
    EXPECT_EQ(effect()->initialDelay, 64);
    EXPECT_EQ(HostSetIsSynth(adapter, true), 1);
    EXPECT_NE(effect()->flags & vst2::effFlagsIsSynth, 0);
    EXPECT_EQ(HostSetIsSynth(adapter, false), 1);
    EXPECT_EQ(effect()->flags & vst2::effFlagsIsSynth, 0);
    EXPECT_EQ(HostSetProgramsAreChunks(adapter, false), 1);
    EXPECT_EQ(effect()->flags & vst2::effFlagsProgramChunks, 0);

    // Clearing the log leaves just what the automation itself causes, a single slider call.
    log.clear();
    EXPECT_EQ(HostAutomateParameter(adapter, 0, 0.5), 1);
    // Parameter 0 is slider 4 here, so the two numberings differ. The normalised 0.5 becomes 8.0
    // in the slider's own units, while the host is told 0.5.
    EXPECT_EQ(runtime->SliderValues[4], 8.0);
    EXPECT_EQ(log, std::vector<std::string>{"slider"});
    ASSERT_EQ(host.automations.size(), 1u);
    EXPECT_EQ(host.automations[0].index, 0);
    EXPECT_EQ(host.automations[0].value, 0.5f);
}

}  // namespace
