// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3/CVst3Factory.h"

#include <algorithm>
#include <new>

#include "vst3/CVst3Plugin.h"
#include "vst3/Vst3Identity.h"
#include "vst3/Vst3Text.h"
#include "vst3/Vst3Version.h"

namespace vst3glue {

using namespace vst3;

tresult VST3_CALL CVst3Factory::queryInterface(const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (iid::FUnknown.Is(iid) || iid::IPluginFactory.Is(iid) || iid::IPluginFactory2.Is(iid) ||
        iid::IPluginFactory3.Is(iid)) {
        *obj = static_cast<IPluginFactory3*>(this);
        addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 VST3_CALL CVst3Factory::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 VST3_CALL CVst3Factory::release() {
    uint32 count = references.load(std::memory_order_relaxed);
    // A host releasing more often than it was given a reference ends at 0.
    while (count > 0 && !references.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
    return count > 0 ? count - 1 : 0;
}

tresult VST3_CALL CVst3Factory::getFactoryInfo(PFactoryInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    *info = PFactoryInfo{};
    CopyText(info->vendor, kVendor);
    CopyText(info->url, kUrl);
    CopyText(info->email, kEmail);
    info->flags = kFactoryUnicode;
    return kResultOk;
}

namespace {

// What every class info record says of the one class, in its own text types.
template <typename Info>
void DescribeClass(Info& info) {
    info = Info{};
    std::copy(kClassId.bytes.begin(), kClassId.bytes.end(), info.cid);
    info.cardinality = kManyInstances;
    CopyText(info.category, kAudioModuleClass);
    CopyText(info.name, kClassName);
}

template <typename Info>
void DescribeClassFully(Info& info) {
    DescribeClass(info);
    // The processor and the controller are one object: not distributable.
    info.classFlags = 0;
    CopyText(info.subCategories, kSubCategories);
    CopyText(info.vendor, kVendor);
    CopyText(info.version, kVersion);
    CopyText(info.sdkVersion, kSdkVersion);
}

}  // namespace

tresult VST3_CALL CVst3Factory::getClassInfo(int32 index, PClassInfo* info) {
    if (info == nullptr || index != 0) return kInvalidArgument;
    DescribeClass(*info);
    return kResultOk;
}

tresult VST3_CALL CVst3Factory::getClassInfo2(int32 index, PClassInfo2* info) {
    if (info == nullptr || index != 0) return kInvalidArgument;
    DescribeClassFully(*info);
    return kResultOk;
}

tresult VST3_CALL CVst3Factory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    if (info == nullptr || index != 0) return kInvalidArgument;
    DescribeClassFully(*info);
    return kResultOk;
}

tresult VST3_CALL CVst3Factory::createInstance(const char* cid, const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (!kClassId.Is(cid) || iid == nullptr) return kNoInterface;
    auto* plugin = new (std::nothrow) CVst3Plugin;
    if (plugin == nullptr) return kOutOfMemory;
    const tresult result = static_cast<IComponent*>(static_cast<ComponentSide*>(plugin))->queryInterface(iid, obj);
    // The host's reference, if it got one, is now the only one.
    static_cast<IComponent*>(static_cast<ComponentSide*>(plugin))->release();
    return result;
}

// Nothing the factory makes needs the host before an instance's initialize.
tresult VST3_CALL CVst3Factory::setHostContext(FUnknown* /*context*/) { return kResultOk; }

IPluginFactory* TheFactory() {
    static CVst3Factory factory;
    factory.addRef();
    return &factory;
}

}  // namespace vst3glue
