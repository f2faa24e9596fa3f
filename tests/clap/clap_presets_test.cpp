// SPDX-License-Identifier: GPL-3.0-or-later
// Presets for a host's own browser: the discovery factory, reached without an
// instance, declares the preset file type, the factory bank inside the
// library and the user's presets folder (from a scratch data folder here),
// and describes the panel's presets in the panel's order, a damaged file
// answered with an error. Preset-load leaves the state the same values set
// as parameters leave, reports loaded or the error to the host, and refuses
// unknown keys and bad files with nothing changed. Discovery runs on two
// threads beside a preset load.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ClapFixture.h"
#include "ScratchDirectory.h"
#include "effect/PresetChunk.h"
#include "panel/PresetList.h"
#include "platform/vst2/UserPresets.h"

namespace {

// Id of the bypass switch. It is not among the preset's values, so the tests set it apart and
// expect a preset load to leave it as it was.
constexpr clap::Id BypassId = 100;

// ---- The host's indexer and metadata receiver, recording what they hear ----

struct DeclaredLocation {
    std::uint32_t flags;
    std::string name;
    std::uint32_t kind;
    // Empty for a null pointer from the provider, which keeps "no location" apart from a location
    // that is an empty string.
    std::optional<std::string> location;
};

// Records the declarations a provider makes. The callbacks are plain function pointers, so their
// lambdas capture nothing and find the recording object through indexerData. That pointer is taken
// in the constructor, so an Indexer has to stay where it was built and outlive any provider
// created with it.
struct Indexer {
    Indexer() {
        record.clapVersion = clap::CurrentVersion;
        record.name = "Grombler test indexer";
        record.indexerData = this;
        record.declareFiletype = [](const clap::PresetDiscoveryIndexer* indexer,
                                    const clap::PresetDiscoveryFiletype* filetype) {
            // The texts are copied into strings here, so the checks do not depend on how long the
            // provider keeps its own.
            of(indexer).filetypes.push_back({filetype->name, filetype->fileExtension});
            return true;
        };
        record.declareLocation = [](const clap::PresetDiscoveryIndexer* indexer,
                                    const clap::PresetDiscoveryLocation* location) {
            of(indexer).locations.push_back(
                {location->flags, location->name, location->kind,
                 location->location != nullptr ? std::optional<std::string>(location->location) : std::nullopt});
            return true;
        };
        record.declareSoundpack = [](const clap::PresetDiscoveryIndexer*, const clap::PresetDiscoverySoundpack*) {
            return true;
        };
        record.getExtension = [](const clap::PresetDiscoveryIndexer*, const char*) -> const void* { return nullptr; };
    }
    // Turns the C record back into its owner. The cast holds because the constructor stored `this`
    // in indexerData.
    static Indexer& of(const clap::PresetDiscoveryIndexer* indexer) {
        return *static_cast<Indexer*>(indexer->indexerData);
    }

    clap::PresetDiscoveryIndexer record{};
    std::vector<std::pair<std::string, std::string>> filetypes;  // name, extension
    std::vector<DeclaredLocation> locations;
};

// One preset as told over several callbacks: beginPreset creates the entry with its name and key,
// and the later calls fill in the rest. Flags stay empty until setFlags is called, so a preset
// without flags differs from one with flags of 0.
struct DescribedPreset {
    std::string name;
    std::optional<std::string> loadKey;
    std::vector<std::string> pluginIds;  // "abi:id"
    std::optional<std::uint32_t> flags;
};

// Collects what getMetadata reports. As with Indexer, the record points back to the object, so it
// must not move while in use. Presets and errors add up over several calls with the same receiver,
// which lets a test count across locations.
struct Receiver {
    // `accepted` is how many presets are taken before beginPreset answers false. The default,
    // SIZE_MAX, never stops a provider in practice.
    explicit Receiver(std::size_t accepted = SIZE_MAX) : accepted(accepted) {
        record.receiverData = this;
        // R is declared further down the struct. The constructor's body may still use it, because
        // member function bodies are compiled as if the class were complete.
        record.onError = [](const R* receiver, std::int32_t, const char* message) {
            of(receiver).errors.emplace_back(message);
        };
        record.beginPreset = [](const R* receiver, const char* name, const char* loadKey) {
            Receiver& self = of(receiver);
            // With accepted at 2, the first two calls add entries at sizes 0 and 1, and the third
            // finds size 2 and is refused without adding anything.
            if (self.presets.size() == self.accepted) return false;
            self.presets.push_back({name != nullptr ? name : "",
                                    loadKey != nullptr ? std::optional<std::string>(loadKey) : std::nullopt,
                                    {},
                                    {}});
            return true;
        };
        record.addPluginId = [](const R* receiver, const clap::UniversalPluginId* id) {
            // Works on the newest preset, so a beginPreset that was accepted must come first;
            // back() on an empty vector is undefined. setFlags relies on the same order.
            of(receiver).presets.back().pluginIds.push_back(std::string(id->abi) + ":" + id->id);
        };
        // The callbacks the tests have no interest in are still filled in with empty functions, so
        // a provider that calls them does not jump through a null pointer.
        record.setSoundpackId = [](const R*, const char*) {};
        record.setFlags = [](const R* receiver, std::uint32_t flags) { of(receiver).presets.back().flags = flags; };
        record.addCreator = [](const R*, const char*) {};
        record.setDescription = [](const R*, const char*) {};
        record.setTimestamps = [](const R*, clap::Timestamp, clap::Timestamp) {};
        record.addFeature = [](const R*, const char*) {};
        record.addExtraInfo = [](const R*, const char*, const char*) {};
    }
    using R = clap::PresetDiscoveryMetadataReceiver;
    static Receiver& of(const R* receiver) { return *static_cast<Receiver*>(receiver->receiverData); }

    std::size_t accepted;
    R record{};
    std::vector<DescribedPreset> presets;
    std::vector<std::string> errors;
};

// Goes through the library's entry point, so no plug-in instance takes part. The result is null
// for an id the library does not know.
const clap::PresetDiscoveryFactory* discoveryFactory(const char* id = clap::PresetDiscoveryFactoryId) {
    return static_cast<const clap::PresetDiscoveryFactory*>(clapLibrary().Entry().getFactory(id));
}

// A provider made and initialised as a host's scanner does it.
struct Provider {
    // Leaves `provider` null when the factory is missing, when create refuses or when init fails,
    // so a test must check it before calling Metadata. The indexer is kept by the provider and has
    // to be declared before it, so that it is destroyed after it.
    explicit Provider(Indexer& indexer) {
        const clap::PresetDiscoveryFactory* factory = discoveryFactory();
        if (factory == nullptr) return;
        provider = factory->create(factory, &indexer.record, "vornak.grombler.presets");
        // A provider whose init fails still has to be destroyed. Clearing the pointer afterwards
        // keeps the destructor from doing it a second time.
        if (provider != nullptr && !provider->init(provider)) {
            provider->destroy(provider);
            provider = nullptr;
        }
    }
    ~Provider() {
        if (provider != nullptr) provider->destroy(provider);
    }
    // A copy would hold the same pointer and destroy the provider twice.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Needs a provider that was made: the pointer is used unchecked. A null location is passed on
    // as it is.
    bool Metadata(std::uint32_t kind, const char* location, Receiver& receiver) const {
        return provider->getMetadata(provider, kind, location, &receiver.record);
    }

    const clap::PresetDiscoveryProvider* provider = nullptr;
};

std::string utf8Of(const std::filesystem::path& path) { return userpresets::Utf8Of(path); }

// ---- The user's data folder pointed at a scratch folder with a name beyond ASCII

class ClapPresets : public ClapFixture {
protected:
#if defined(_WIN32)
    // The wide functions are used on Windows because the narrow environment goes through the code
    // page, which may have no place for the characters in the scratch folder's name.
    static constexpr const wchar_t* kDataVariable = L"APPDATA";
    // An empty value removes the variable on Windows, which is how a test makes the data folder
    // unknown there.
    static void SetVariable(const wchar_t* value) { _wputenv_s(kDataVariable, value); }
    static void SetVariable(const std::wstring& value) { SetVariable(value.c_str()); }
    static std::wstring Variable() {
        const wchar_t* value = _wgetenv(kDataVariable);
        return value != nullptr ? value : L"";
    }
#else
    static constexpr const char* kDataVariable = "XDG_DATA_HOME";
    // The last argument lets setenv replace a value that is already there. An empty string leaves
    // the variable set but empty, so removing it takes unsetenv.
    static void SetVariable(const std::string& value) { setenv(kDataVariable, value.c_str(), 1); }
    static std::string Variable() {
        const char* value = std::getenv(kDataVariable);
        return value != nullptr ? value : "";
    }
#endif
    void SetUp() override {
        // The old value is read before it is replaced, and the scratch folder is in place before
        // the base fixture is set up, so whatever that creates already sees the scratch
        // environment.
        savedData = Variable();
        dataFolder = scratch.path() / std::filesystem::path(u8"Daten für Grömbler ☃");
        std::filesystem::create_directories(dataFolder);
        // native() is a wide string on Windows and a narrow one elsewhere, matching the
        // SetVariable overload of each platform.
        SetVariable(dataFolder.native());
        ClapFixture::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the base fixture is torn down while the variable still names the
        // scratch folder, and only then does the user's own value return.
        ClapFixture::TearDown();
        SetVariable(savedData);
    }

    // Asked anew on each call and not stored, so it is only the scratch folder between SetUp and
    // TearDown.
    std::filesystem::path Folder() const { return userpresets::DefaultFolder(); }
    // A user's preset as the panel saves it.
    std::filesystem::path SavePreset(const std::string& name, const PresetSettings& settings) const {
        const PresetIdentity& identity = OurPresetIdentity();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a path. A failed save is therefore reported while the
        // test runs on.
        EXPECT_EQ(userpresets::Save(Folder(), name, identity.uniqueId, identity.version, identity.parameterCount,
                                    PresetChunkOf(settings)),
                  "");
        return userpresets::FileOf(Folder(), name);
    }
    std::filesystem::path SaveDamaged(const std::string& name) const {
        const std::filesystem::path file = userpresets::FileOf(Folder(), name);
        // The folder may not exist yet when no preset was saved before, and the stream would not
        // create it.
        std::filesystem::create_directories(Folder());
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before the path is returned.
        std::ofstream(file, std::ios::binary) << "CcnK but not a preset";
        return file;
    }

    ScratchDirectory scratch;
    std::filesystem::path dataFolder;
#if defined(_WIN32)
    std::wstring savedData;
#else
    std::string savedData;
#endif
};

PresetSettings settingsOf(const FactoryPreset& preset) {
    PresetSettings settings{};
    // Values are copied by position from the start. The array begins zeroed, so positions a preset
    // might not cover hold 0 rather than garbage; a preset must not have more values than the
    // array has places.
    std::copy(preset.values.begin(), preset.values.end(), settings.begin());
    return settings;
}

// Settings away from every preset's, for a preset to change all of them.
PresetSettings someSettings() {
    PresetSettings settings = settingsOf(FactoryPresetBank()[0]);
    // The index is the position in PreampParameters, the same order stateAfterValues uses to pair
    // each value with its parameter id.
    settings[2] = 0.75;  // gain
    settings[8] = -9;    // output
    return settings;
}

TEST_F(ClapPresets, FactoryIsFoundWithoutAnInstanceUnderBothIds) {
    const clap::PresetDiscoveryFactory* factory = discoveryFactory();
    ASSERT_NE(factory, nullptr);
    // The same pointer is expected, not just an equal factory, so a host asking by either id works
    // with one object.
    EXPECT_EQ(discoveryFactory(clap::PresetDiscoveryFactoryIdCompat), factory);
    EXPECT_EQ(discoveryFactory("clap.preset-discovery-factory/3"), nullptr);
    ASSERT_EQ(factory->count(factory), 1u);
    const clap::PresetDiscoveryProviderDescriptor* descriptor = factory->getDescriptor(factory, 0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(clap::VersionIsCompatible(descriptor->clapVersion));
    EXPECT_STREQ(descriptor->id, "vornak.grombler.presets");
    EXPECT_STREQ(descriptor->name, "Grombler presets");
    EXPECT_STREQ(descriptor->vendor, "vornak");
    // Index 1 is the first past the count of 1 and must give null.
    EXPECT_EQ(factory->getDescriptor(factory, 1), nullptr);

    Indexer indexer;
    // This is the plug-in's own id, not the provider's, and create has to tell the two apart.
    EXPECT_EQ(factory->create(factory, &indexer.record, "vornak.grombler"), nullptr);
    EXPECT_EQ(factory->create(factory, nullptr, descriptor->id), nullptr);
    // Made by hand because the Provider helper calls init at once, and the point here is the state
    // between create and init. It must be destroyed by hand too.
    const clap::PresetDiscoveryProvider* provider = factory->create(factory, &indexer.record, descriptor->id);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->desc, descriptor);
    EXPECT_TRUE(indexer.filetypes.empty() && indexer.locations.empty()) << "nothing declared before init";
    provider->destroy(provider);
}

TEST_F(ClapPresets, InitDeclaresTheFileTypeTheBankAndTheUserFolderInUtf8) {
    Indexer indexer;
    const Provider provider(indexer);
    ASSERT_NE(provider.provider, nullptr);
    ASSERT_EQ(indexer.filetypes.size(), 1u);
    EXPECT_EQ(indexer.filetypes[0], std::make_pair(std::string("Grombler preset"), std::string("fxp")));
    ASSERT_EQ(indexer.locations.size(), 2u);
    EXPECT_EQ(indexer.locations[0].kind, clap::PresetLocationPlugin);
    // The bank lives inside the library, so there is no path to declare: the pointer must be null,
    // not an empty text.
    EXPECT_EQ(indexer.locations[0].location, std::nullopt);
    EXPECT_EQ(indexer.locations[0].flags, clap::PresetIsFactoryContent);
    EXPECT_EQ(indexer.locations[1].kind, clap::PresetLocationFile);
    EXPECT_EQ(indexer.locations[1].flags, clap::PresetIsUserContent);
    const std::string expected = utf8Of(dataFolder / "grombler" / "presets");
    EXPECT_EQ(indexer.locations[1].location, expected);
    // The escapes are the UTF-8 bytes of the o with diaeresis and of the snowman. Checking the
    // expected text itself makes sure the comparison above really covered characters beyond ASCII.
    EXPECT_NE(expected.find("Gr\xc3\xb6mbler \xe2\x98\x83"), std::string::npos) << expected;
}

TEST_F(ClapPresets, NoUserFolderIsDeclaredWhereTheEnvironmentNamesNone) {
#if defined(_WIN32)
    SetVariable(L"");
#else
    const char* home = std::getenv("HOME");
    // The text is copied before unsetenv, which may invalidate what getenv returned. Afterwards
    // the old pointer only tells whether HOME was set.
    const std::string savedHome = home != nullptr ? home : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
#endif
    Indexer indexer;
    // The provider is a temporary that is gone after this statement. What it declared stays in the
    // indexer.
    const bool made = Provider(indexer).provider != nullptr;
#if !defined(_WIN32)
    // HOME is put back before the first ASSERT, because a failing one leaves the test at once and
    // later tests would run without HOME. TearDown takes care of the data variable.
    if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
#endif
    ASSERT_TRUE(made);
    ASSERT_EQ(indexer.locations.size(), 1u);
    EXPECT_EQ(indexer.locations[0].kind, clap::PresetLocationPlugin);
}

TEST_F(ClapPresets, MetadataIsThePanelsListInItsOrder) {
    SavePreset("Zebra", someSettings());
    SavePreset("alpha \xc3\xa9t\xc3\xa9", settingsOf(FactoryPresetBank()[3]));
    const std::filesystem::path damaged = SaveDamaged("Broken");
    Indexer indexer;
    const Provider provider(indexer);
    ASSERT_NE(provider.provider, nullptr);

    Receiver bank;
    EXPECT_TRUE(provider.Metadata(clap::PresetLocationPlugin, nullptr, bank));
    EXPECT_TRUE(bank.errors.empty());
    // Collects names in the order a host would meet them, the bank first and then the user's
    // files, for one comparison with the panel's list at the end.
    std::vector<std::string> names;
    for (const DescribedPreset& preset : bank.presets) {
        names.push_back(preset.name);
        // A bank preset is found again by its name, so name and load key must be the same text.
        EXPECT_EQ(preset.loadKey, preset.name);
        EXPECT_EQ(preset.pluginIds, std::vector<std::string>{"clap:vornak.grombler"});
        EXPECT_EQ(preset.flags, clap::PresetIsFactoryContent);
    }
    ASSERT_EQ(bank.presets.size(), FactoryPresetBank().size());

    // The host crawls the user's folder for the declared extension, one call per file.
    std::vector<std::string> damagedErrors;
    // The folder is taken from the declared location and turned back from UTF-8, so this also
    // proves that the declared text leads to the real folder.
    for (const userpresets::ListedPreset& listed :
         userpresets::List(userpresets::PathOfUtf8(*indexer.locations.at(1).location), 0, {})) {
        Receiver file;
        const bool described = provider.Metadata(clap::PresetLocationFile, utf8Of(listed.file).c_str(), file);
        if (listed.file == damaged) {
            EXPECT_FALSE(described);
            EXPECT_TRUE(file.presets.empty());
            ASSERT_EQ(file.errors.size(), 1u);
            EXPECT_NE(file.errors[0].find("damaged preset file"), std::string::npos) << file.errors[0];
            // The damaged file adds no name, so the final comparison also demands that the panel's
            // list leaves it out.
            continue;
        }
        EXPECT_TRUE(described) << listed.name;
        ASSERT_EQ(file.presets.size(), 1u);
        // A file holds a single preset, so its location is enough and no load key is given.
        EXPECT_EQ(file.presets[0].loadKey, std::nullopt);
        EXPECT_EQ(file.presets[0].flags, clap::PresetIsUserContent);
        EXPECT_EQ(file.presets[0].pluginIds, std::vector<std::string>{"clap:vornak.grombler"});
        names.push_back(file.presets[0].name);
    }
    std::vector<std::string> panel;
    for (const ListedPreset& preset : PresetList()) panel.push_back(preset.name);
    EXPECT_EQ(names, panel);
}

TEST_F(ClapPresets, MetadataRefusesWhatIsNoPresetAndStopsWhenTheHostSaysSo) {
    Indexer indexer;
    const Provider provider(indexer);
    ASSERT_NE(provider.provider, nullptr);
    struct Case {
        const char* what;
        std::uint32_t kind;
        // Owns its text, since utf8Of returns a temporary and a plain pointer to it would dangle
        // once the table is built.
        std::optional<std::string> location;
    };
    const Case cases[] = {
        {"a missing file", clap::PresetLocationFile, utf8Of(Folder() / "Gone.fxp")},
        {"a folder", clap::PresetLocationFile, utf8Of(dataFolder)},
        {"no file named", clap::PresetLocationFile, std::nullopt},
        {"the bank with a location", clap::PresetLocationPlugin, "somewhere"},
        {"an unknown kind", 7, std::nullopt},
    };
    for (const Case& c : cases) {
        Receiver receiver;
        EXPECT_FALSE(provider.Metadata(c.kind, c.location ? c.location->c_str() : nullptr, receiver)) << c.what;
        EXPECT_TRUE(receiver.presets.empty()) << c.what;
        // Exactly one error per refusal: neither silence nor the same failure told twice.
        EXPECT_EQ(receiver.errors.size(), 1u) << c.what;
    }
    // The bank has more than two presets, so the third is turned down. A host that has had enough
    // is not an error, and the call still succeeds.
    Receiver enough(2);
    EXPECT_TRUE(provider.Metadata(clap::PresetLocationPlugin, nullptr, enough));
    EXPECT_EQ(enough.presets.size(), 2u);
}

// The instance after the settings reached it as parameter values, as the
// panel's preset load sends them.
std::vector<unsigned char> stateAfterValues(ClapTestInstance& instance, const PresetSettings& settings, bool active) {
    // One event per preset parameter, all at frame 0. The bypass is not among them and keeps its
    // value.
    std::vector<ValueAt> events;
    for (std::size_t p = 0; p < settings.size(); ++p) events.push_back({0, PreampParameters[p].id, settings[p]});
    // An active instance gets the values with a block of silence, processed in place, and an
    // inactive one through a flush.
    if (active) {
        float silence[64] = {};
        float* channels[2] = {silence, silence};
        instance.Process(channels, channels, 64, events);
    } else {
        instance.Flush(events);
    }
    return *instance.Save();
}

TEST_F(ClapPresets, LoadedPresetLeavesTheStateTheirValuesLeaveAndIsReported) {
    // The iterator is used without a check, so the bank must contain a preset of this name.
    const FactoryPreset& doom = *std::find_if(FactoryPresetBank().begin(), FactoryPresetBank().end(),
                                              [](const FactoryPreset& preset) { return preset.name == "Doom"; });
    // Kept in a variable for the whole test because the cases hold only pointers into it.
    const std::string file = utf8Of(SavePreset("Mine", someSettings()));
    struct Case {
        const char* what;
        std::uint32_t kind;
        const char* location;
        const char* loadKey;
        PresetSettings settings;
        bool active;
    };
    const Case cases[] = {
        {"factory, inactive", clap::PresetLocationPlugin, nullptr, "Doom", settingsOf(doom), false},
        {"factory, active", clap::PresetLocationPlugin, nullptr, "Doom", settingsOf(doom), true},
        {"user file, inactive", clap::PresetLocationFile, file.c_str(), nullptr, someSettings(), false},
        {"user file, active", clap::PresetLocationFile, file.c_str(), nullptr, someSettings(), true},
    };
    for (const Case& c : cases) {
        // New hosts and instances for each case, so the reports and rescans counted below belong
        // to that case alone. The hosts come first so that they are destroyed after the instances
        // using them.
        ClapTestHost loadingHost, referenceHost;
        ClapTestInstance loading(clapLibrary(), loadingHost), reference(clapLibrary(), referenceHost);
        for (ClapTestInstance* each : {&loading, &reference}) {
            // Away from the preset, the switch on: a preset sets every
            // parameter and leaves the bypass.
            each->Flush({{0, 8, 11.5}, {0, 3, 3}, {0, BypassId, 1}});
            // Activated after the flush, so both instances enter the comparison from the same
            // values and the same activity.
            if (c.active) {
                ASSERT_TRUE(each->Activate(48000));
            }
        }
        const auto* presetLoad = loading.Ext<clap::PluginPresetLoad>(clap::ExtPresetLoad);
        ASSERT_NE(presetLoad, nullptr);
        EXPECT_EQ(loading.Ext<clap::PluginPresetLoad>(clap::ExtPresetLoadCompat), presetLoad);
        ASSERT_TRUE(presetLoad->fromLocation(&loading.Plugin(), c.kind, c.location, c.loadKey)) << c.what;
        // The host sees the values at once, a block or none later.
        for (std::size_t p = 0; p < c.settings.size(); ++p)
            EXPECT_EQ(static_cast<float>(*loading.Value(PreampParameters[p].id)), static_cast<float>(c.settings[p]))
                << c.what << " " << p;
        EXPECT_NE(std::find(loadingHost.rescans.begin(), loadingHost.rescans.end(), clap::ParamRescanValues),
                  loadingHost.rescans.end())
            << c.what;
        // ASSERT, because the next line reads element 0 and would run past the end of an empty
        // list.
        ASSERT_EQ(loadingHost.presetLoadReports.size(), 1u) << c.what;
        const ClapTestHost::PresetLoadReport& report = loadingHost.presetLoadReports[0];
        EXPECT_TRUE(report.loaded) << c.what;
        EXPECT_EQ(report.locationKind, c.kind);
        // The host must be told the same location and key it asked for, with null reported as
        // null; comparing optional strings checks the text and not the pointer.
        EXPECT_EQ(report.location, c.location ? std::optional<std::string>(c.location) : std::nullopt);
        EXPECT_EQ(report.loadKey, c.loadKey ? std::optional<std::string>(c.loadKey) : std::nullopt);

        const std::vector<unsigned char> expected = stateAfterValues(reference, c.settings, c.active);
        // The reference ran one block of 64 frames to take its values, so the loaded instance runs
        // one as well before the two states are compared byte for byte.
        if (c.active) {
            float silence[64] = {};
            float* channels[2] = {silence, silence};
            loading.Process(channels, channels, 64);
        }
        EXPECT_EQ(*loading.Save(), expected) << c.what;
        EXPECT_EQ(loading.Value(BypassId), 1.0) << c.what;
    }
}

TEST_F(ClapPresets, BadKeysAndFilesAreReportedAndChangeNothing) {
    const std::string damaged = utf8Of(SaveDamaged("Broken"));
    const std::string missing = utf8Of(Folder() / "Gone.fxp");
    struct Case {
        const char* what;
        std::uint32_t kind;
        const char* location;
        const char* loadKey;
        // A piece of the message the host must receive, enough to tell the reasons apart without
        // fixing the full wording.
        const char* told;
    };
    const Case cases[] = {
        {"an unknown factory key", clap::PresetLocationPlugin, nullptr, "Doom II", "no factory preset"},
        {"no factory key", clap::PresetLocationPlugin, nullptr, nullptr, "no factory preset"},
        {"the bank with a location", clap::PresetLocationPlugin, "Doom", "Doom", "no location"},
        {"a damaged file", clap::PresetLocationFile, damaged.c_str(), nullptr, "damaged preset file"},
        {"a missing file", clap::PresetLocationFile, missing.c_str(), nullptr, "Gone.fxp"},
        {"no file", clap::PresetLocationFile, nullptr, nullptr, "no preset"},
        {"an unknown kind", 5, nullptr, "Doom", "no preset"},
    };
    // A value set by hand first, so that a failed load that fell back to some other settings would
    // show up in the saved state.
    instance->Flush({{0, 8, 11.5}});
    const std::vector<unsigned char> before = *instance->Save();
    const auto* presetLoad = instance->Ext<clap::PluginPresetLoad>(clap::ExtPresetLoad);
    ASSERT_NE(presetLoad, nullptr);
    for (const Case& c : cases) {
        // Cleared for each case, so a count of one means one report for this load and not one left
        // from the case before.
        host.presetLoadReports.clear();
        EXPECT_FALSE(presetLoad->fromLocation(&instance->Plugin(), c.kind, c.location, c.loadKey)) << c.what;
        ASSERT_EQ(host.presetLoadReports.size(), 1u) << c.what;
        const ClapTestHost::PresetLoadReport& report = host.presetLoadReports[0];
        EXPECT_FALSE(report.loaded) << c.what;
        EXPECT_EQ(report.locationKind, c.kind) << c.what;
        EXPECT_NE(report.message.find(c.told), std::string::npos) << c.what << ": " << report.message;
        EXPECT_EQ(*instance->Save(), before) << c.what;
    }
    // The rescans are not cleared between cases, so this covers all the failed loads together.
    EXPECT_TRUE(host.rescans.empty());
}

// Two scanners, each with a provider of its own and both with one they
// share, describe every preset while the host loads presets into an instance
// on its main thread (run under the thread sanitizer too).
TEST_F(ClapPresets, DiscoveryRunsOnTwoThreadsBesideAPresetLoad) {
    SavePreset("Mine", someSettings());
    SaveDamaged("Broken");
    const std::string mine = utf8Of(Folder() / "Mine.fxp");
    const std::string broken = utf8Of(Folder() / "Broken.fxp");
    // Declared before the threads and used by both, so provider and indexer outlive them: the
    // threads are joined before the end of the test.
    Indexer sharedIndexer;
    const Provider shared(sharedIndexer);
    ASSERT_NE(shared.provider, nullptr);
    // Counts the presets of one full pass: the whole bank, one for the good file and none for the
    // broken one. The receiver is local, so threads sharing a provider share no receiver.
    const auto describeAll = [&](const Provider& provider) {
        Receiver receiver;
        provider.Metadata(clap::PresetLocationPlugin, nullptr, receiver);
        provider.Metadata(clap::PresetLocationFile, mine.c_str(), receiver);
        provider.Metadata(clap::PresetLocationFile, broken.c_str(), receiver);
        return receiver.presets.size();
    };
    // Takes a pointer to its own counter, as std::thread copies its arguments and the two scanners
    // must not write to the same number.
    const auto scan = [&](std::size_t* described) {
        for (int round = 0; round < 20; ++round) {
            Indexer indexer;
            const Provider provider(indexer);
            // Leaving early makes the total too small, so the count at the end of the test fails;
            // nothing needs to be asserted on this thread.
            if (provider.provider == nullptr) return;
            *described += describeAll(provider) + describeAll(shared);
        }
    };
    std::size_t first = 0, second = 0;
    std::thread one(scan, &first), two(scan, &second);
    const auto* presetLoad = instance->Ext<clap::PluginPresetLoad>(clap::ExtPresetLoad);
    for (int round = 0; round < 20; ++round) {
        // EXPECT and not ASSERT while the scanners run: returning early would destroy threads that
        // are still joinable, which ends the whole program.
        EXPECT_TRUE(presetLoad->fromLocation(&instance->Plugin(), clap::PresetLocationPlugin, nullptr, "Clean"));
        EXPECT_TRUE(presetLoad->fromLocation(&instance->Plugin(), clap::PresetLocationFile, mine.c_str(), nullptr));
    }
    // The counters may be read only after the joins, which also make the threads' writes visible
    // here.
    one.join();
    two.join();
    // Two passes a round, one per provider, over 20 rounds, each finding the bank and one user
    // preset. A bank of 10 would give 2 * 20 * 11 = 440.
    EXPECT_EQ(first, 2 * 20 * (FactoryPresetBank().size() + 1));
    EXPECT_EQ(second, first);
}

}  // namespace
