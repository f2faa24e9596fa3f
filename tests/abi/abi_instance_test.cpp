// Instances as a host sees them right after creation, and a host that
// refuses them.
#include "AbiHost.h"

#include <set>

namespace {

// Creates plug-in instances through each exported entry point and checks the record a host
// receives, first with a callback that is accepted and then with one that refuses. The fixture
// tests further down put identity queries, capability queries and MIDI lists to the fixture's
// instance through its dispatcher. The entry point tests build their instances themselves, so the
// accepting one also has to close what it opened.
constexpr std::array<const char*, 3> kEntryNames{"VSTPluginMain", "main", "MAIN"};

TEST(AbiEntryPoints, EveryExportBuildsAnIndependentInstanceWithTheSameRecord) {
    ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
    // Keeps the instances open side by side until the closing loop below. Were one closed before
    // the next was built, its address could be handed out again and the insert would report a
    // duplicate that is none.
    std::set<vst2::AEffect*> seen;
    for (const char* name : kEntryNames) {
        const PluginLibrary::EntryPoint entry = gromblerLibrary().entry(name);
        ASSERT_NE(entry, nullptr) << name;
        vst2::AEffect* effect = entry(AnsweringHost);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(seen.insert(effect).second) << name;

        vst2::ERect* rect = nullptr;
        // The answer decides which expectations apply: 1 means there is an editor, so flags must
        // be 4145 and rect must have been filled in; otherwise flags must be 4144 and rect is not
        // looked at.
        const bool hasEditor = effect->dispatcher(effect, vst2::effEditGetRect, 0, 0, &rect, 0.0f) == 1;
        EXPECT_EQ(effect->magic, vst2::kEffectMagic) << name;
        EXPECT_EQ(effect->numInputs, 2) << name;
        EXPECT_EQ(effect->numOutputs, 2) << name;
        EXPECT_EQ(effect->numPrograms, 1) << name;
        EXPECT_EQ(effect->numParams, 10) << name;
        EXPECT_EQ(effect->uniqueID, vst2::fourCharCode('G', 'M', '1', '0')) << name;
        EXPECT_EQ(effect->version, 1) << name;
        EXPECT_EQ(effect->initialDelay, 0) << name;
        // 4145 with the editor: replacing 16, double replacing 4096, chunks 32, editor 1.
        EXPECT_EQ(effect->flags, hasEditor ? 4145 : 4144) << name;
        EXPECT_NE(effect->object, nullptr) << name;
        EXPECT_NE(effect->process, nullptr) << name;
        EXPECT_NE(effect->processReplacing, nullptr) << name;
        EXPECT_NE(effect->processDoubleReplacing, nullptr) << name;
        EXPECT_NE(effect->setParameter, nullptr) << name;
        EXPECT_NE(effect->getParameter, nullptr) << name;
        if (hasEditor) {
            ASSERT_NE(rect, nullptr);
            EXPECT_EQ(rect->top, 0);
            EXPECT_EQ(rect->left, 0);
            EXPECT_EQ(rect->bottom, 32 + 272) << "the bar and the panel";
            EXPECT_EQ(rect->right, 704);
        }
    }
    for (vst2::AEffect* effect : seen) {
        EXPECT_EQ(effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f), 1);
    }
}

TEST(AbiEntryPoints, ARefusingHostGetsNullFromEveryExport) {
    ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
    for (const char* name : kEntryNames) {
        EXPECT_EQ(gromblerLibrary().entry(name)(RefusingHost), nullptr) << name;
    }
}

class AbiInstance : public AbiFixture {};

TEST_F(AbiInstance, IdentityAnswers) {
    EXPECT_EQ(text(vst2::effGetEffectName), "Grombler (Guitar Preamp)");
    EXPECT_EQ(text(vst2::effGetVendorString), "vornak");
    EXPECT_EQ(text(vst2::effGetProductString), "Grombler");
    EXPECT_EQ(text(vst2::effGetProgramName), "Grombler");
    EXPECT_EQ(dispatch(vst2::effGetVendorVersion), 1000);
    EXPECT_EQ(dispatch(vst2::effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(vst2::effGetPlugCategory), 0);
}

TEST_F(AbiInstance, CanDoAnswers) {
    struct Case {
        const char* text;
        vst2::IntPtr answer;
    };
    // The second query differs from the first only by a trailing space, so the match has to cover
    // the whole string, not a prefix or a trimmed copy.
    const std::array<Case, 5> cases{{{"receiveVstMidiEvent", 4401},
                                     {"receiveVstMidiEvent ", -1},
                                     {"sendVstMidiEvent", -1},
                                     {"bypass", -1},
                                     {"receiveVstTimeInfo", -1}}};
    for (const Case& c : cases) {
        // A writable copy, because dispatch takes a non-const pointer and c.text points at a
        // literal.
        std::string query = c.text;
        EXPECT_EQ(dispatch(vst2::effCanDo, 0, 0, query.data()), c.answer) << '"' << c.text << '"';
    }
}

TEST_F(AbiInstance, MidiListsOfAnyLengthAreAcknowledged) {
    for (const int count : {0, 1000, 1001}) {
        // Sized once and not grown afterwards, so the event addresses stored in the slots stay
        // valid through the dispatch.
        std::vector<vst2::VstMidiEvent> events(static_cast<std::size_t>(count));
        // Room for the header plus count further pointers; with a count of 0 a full header is
        // still there for numEvents to be written to.
        std::vector<char> storage(sizeof(vst2::VstEvents) + sizeof(vst2::VstEvent*) * static_cast<std::size_t>(count));
        auto* list = reinterpret_cast<vst2::VstEvents*>(storage.data());
        list->numEvents = count;
        vst2::VstEvent** slots = list->events;
        for (int i = 0; i < count; ++i) {
            events[static_cast<std::size_t>(i)].type = vst2::kVstMidiType;
            events[static_cast<std::size_t>(i)].byteSize = sizeof(vst2::VstMidiEvent);
            slots[i] = reinterpret_cast<vst2::VstEvent*>(&events[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(dispatch(vst2::effProcessEvents, 0, 0, list), 1) << count;
    }
}

}  // namespace
