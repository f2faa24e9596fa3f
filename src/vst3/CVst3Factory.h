// SPDX-License-Identifier: GPL-3.0-or-later
// The module's factory: it names the one effect class and makes instances of
// it. It lives as long as the module; its count is kept for the host's sake.
#pragma once

#include <atomic>

#include "vst3/Vst3Interface.h"

namespace vst3glue {

class CVst3Factory final : public vst3::IPluginFactory3 {
public:
    vst3::tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;

    vst3::tresult VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
    vst3::int32 VST3_CALL countClasses() override { return 1; }
    vst3::tresult VST3_CALL getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
    vst3::tresult VST3_CALL createInstance(const char* cid, const char* iid, void** obj) override;
    vst3::tresult VST3_CALL getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override;
    vst3::tresult VST3_CALL getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) override;
    vst3::tresult VST3_CALL setHostContext(vst3::FUnknown* context) override;

private:
    std::atomic<vst3::uint32> references{0};
};

// The one factory of the module, handed to the host with a reference added.
vst3::IPluginFactory* TheFactory();

}  // namespace vst3glue
