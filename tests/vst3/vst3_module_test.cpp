// SPDX-License-Identifier: GPL-3.0-or-later
// The module as a host finds it: the entry points, the factory and its one
// class, the instance's interfaces and its life cycle, its buses, and the
// bundle's moduleinfo.json agreeing with the factory.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Vst3Host.h"

namespace {

using namespace vst3host;

// Each id is queried on the same factory pointer, and the answers are compared by address, so a
// versioned interface served by a separate object would fail. The entry points are looked up by
// exported name, and which pair is expected depends on the platform.
TEST(Vst3Module, ExportsTheEntryPointsAndAFactory) {
    Module module(GROMBLER_VST3_MODULE);
    ASSERT_NE(module.factory, nullptr);
#if defined(_WIN32)
    for (const char* name : {"InitDll", "ExitDll"}) EXPECT_NE(module.symbol(name), nullptr) << name;
#else
    for (const char* name : {"ModuleEntry", "ModuleExit"}) EXPECT_NE(module.symbol(name), nullptr) << name;
#endif
    // Every versioned factory interface is the same object.
    for (const Uid* id : {&iid::IPluginFactory, &iid::IPluginFactory2, &iid::IPluginFactory3, &iid::FUnknown}) {
        FUnknown* found = Query<FUnknown>(module.factory, *id);
        EXPECT_EQ(found, module.factory);
        // Query hands back a counted reference, so each one found is given up again. EXPECT_EQ
        // carries on after a failure, which is why null is tested first.
        if (found != nullptr) found->release();
    }
}

TEST(Vst3Module, FactoryNamesOneAudioEffectClass) {
    Module module(GROMBLER_VST3_MODULE);
    ASSERT_NE(module.factory, nullptr);
    PFactoryInfo factoryInfo{};
    ASSERT_EQ(module.factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "vornak");
    // Compared whole rather than bit by bit: an extra flag fails as much as a missing one.
    EXPECT_EQ(factoryInfo.flags, kFactoryUnicode);
    ASSERT_EQ(module.factory->countClasses(), 1);

    PClassInfo info{};
    ASSERT_EQ(module.factory->getClassInfo(0, &info), kResultOk);
    // The id is 16 raw bytes with no terminator, so it is compared through Is and not as a string.
    EXPECT_TRUE(vst3glue::kClassId.Is(info.cid));
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Grombler");

    auto* factory3 = Query<IPluginFactory3>(module.factory, iid::IPluginFactory3);
    ASSERT_NE(factory3, nullptr);
    PClassInfo2 info2{};
    ASSERT_EQ(factory3->getClassInfo2(0, &info2), kResultOk);
    EXPECT_STREQ(info2.subCategories, "Fx|Distortion");
    EXPECT_STREQ(info2.vendor, "vornak");
    EXPECT_STREQ(info2.version, GROMBLER_VERSION ".0");
    EXPECT_STREQ(info2.sdkVersion, "VST 3.7.14");
    PClassInfoW infoW{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
    EXPECT_TRUE(vst3glue::kClassId.Is(infoW.cid));
    // The Unicode record holds the name and SDK version as 16-bit text, which Narrow converts for
    // the comparison; the subcategories stay plain char.
    EXPECT_EQ(Narrow(infoW.name), "Grombler");
    EXPECT_EQ(Narrow(infoW.sdkVersion), "VST 3.7.14");
    EXPECT_STREQ(infoW.subCategories, "Fx|Distortion");

    // Indices and classes it does not have, and null outputs.
    EXPECT_NE(module.factory->getClassInfo(1, &info), kResultOk);
    // With one class, 0 is the sole valid index, so 1 above and -1 here probe just outside both
    // ends.
    EXPECT_NE(factory3->getClassInfo2(-1, &info2), kResultOk);
    EXPECT_NE(factory3->getClassInfoUnicode(0, nullptr), kResultOk);
    // Starts as a non-null address so that the null check afterwards proves the failed call
    // cleared the output. It is set again before the second call, because the first has already
    // nulled it.
    void* made = &info;
    EXPECT_EQ(module.factory->createInstance(iid::IComponent.data(), iid::IComponent.data(), &made), kNoInterface);
    EXPECT_EQ(made, nullptr);
    made = &info;
    // Here the class exists but does not offer the requested interface. Above, an interface id
    // stood in the place of a class id.
    EXPECT_NE(module.factory->createInstance(vst3glue::kClassId.data(), iid::IPlugView.data(), &made), kResultOk);
    EXPECT_EQ(made, nullptr);
    factory3->release();
}

TEST(Vst3Module, InstanceIsComponentProcessorAndController) {
    Module module(GROMBLER_VST3_MODULE);
    // Declared after the module, so it is destroyed before it: the instance must be gone while the
    // code it came from is still loaded.
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.initialized);
    ASSERT_NE(plugin.processor, nullptr);
    ASSERT_NE(plugin.controller, nullptr);
    // Initialised once as the component: the controller side is initialised
    // with it and a second call changes nothing.
    EXPECT_EQ(plugin.controller->initialize(nullptr), kResultOk);
    char classId[16];
    // A component with a separate controller would name that class here. This one is its own
    // controller, so it has to refuse.
    EXPECT_NE(plugin.component->getControllerClassId(classId), kResultOk);
    void* none = &classId;
    EXPECT_EQ(plugin.component->queryInterface(iid::IPlugFrame.data(), &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
}

TEST(Vst3Module, OffersOneStereoBusEachWayAndNoEvents) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.initialized);
    for (int32 dir : {kInput, kOutput}) {
        EXPECT_EQ(plugin.component->getBusCount(kAudio, dir), 1);
        EXPECT_EQ(plugin.component->getBusCount(kEvent, dir), 0);
        BusInfo bus{};
        ASSERT_EQ(plugin.component->getBusInfo(kAudio, dir, 0, &bus), kResultOk);
        // The channel count must agree with the stereo arrangement read below; a host may use
        // either to size its buffers.
        EXPECT_EQ(bus.channelCount, 2);
        EXPECT_EQ(bus.busType, kMain);
        EXPECT_EQ(bus.flags, kDefaultActive);
        EXPECT_NE(plugin.component->getBusInfo(kAudio, dir, 1, &bus), kResultOk);
        EXPECT_NE(plugin.component->getBusInfo(kAudio, dir, 0, nullptr), kResultOk);
        SpeakerArrangement arrangement = 0;
        ASSERT_EQ(plugin.processor->getBusArrangement(dir, 0, &arrangement), kResultOk);
        EXPECT_EQ(arrangement, kStereo);
    }
    // Mono is refused; the host reads stereo back and offers that.
    SpeakerArrangement mono = kMono, stereo = kStereo;
    // Only the input differs from stereo, so one unsuitable side is enough for the whole request
    // to be refused.
    EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample64), kResultTrue);
    // 7 stands for neither sample size, so an answer of true for unknown values would show up
    // here.
    EXPECT_EQ(plugin.processor->canProcessSampleSize(7), kResultFalse);
}

TEST(Vst3Module, ModuleInfoAgreesWithTheFactory) {
    const std::filesystem::path path =
        std::filesystem::path(GROMBLER_VST3_BUNDLE) / "Contents/Resources/moduleinfo.json";
#if defined(_WIN32)
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the cross build writes no moduleinfo.json (its generator runs on the build machine); "
                        "a merged bundle takes the Linux build's";
#endif
    std::ifstream file(path);
    // Stops here if the file did not open; otherwise the searches below would run on empty text
    // and bury the cause.
    ASSERT_TRUE(file) << "no moduleinfo.json in the bundle";
    std::stringstream text;
    text << file.rdbuf();
    const std::string json = text.str();
    char cid[33];
    // Four 32-bit words at eight hex digits each make 32 characters, and the terminator makes 33.
    // The zero padding keeps the width fixed: a word of 0x2A prints as 0000002A.
    std::snprintf(cid, sizeof cid, "%08X%08X%08X%08X", vst3glue::kClassIdWords[0], vst3glue::kClassIdWords[1],
                  vst3glue::kClassIdWords[2], vst3glue::kClassIdWords[3]);
    const std::string cidField = std::string("\"CID\": \"") + cid + "\"";
    // The JSON is searched as text, not parsed. The order of the fields is free, but their
    // spelling, capitals and spacing must match these strings exactly.
    for (const char* expected :
         {cidField.c_str(), "\"Vendor\": \"vornak\"", "\"Sub Categories\": [\"Fx\", \"Distortion\"]",
          "\"SDKVersion\": \"VST 3.7.14\"", "\"Category\": \"Audio Module Class\""})
        EXPECT_NE(json.find(expected), std::string::npos) << expected << " missing from\n" << json;
}

}  // namespace
