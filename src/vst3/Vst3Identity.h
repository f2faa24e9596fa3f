// SPDX-License-Identifier: GPL-3.0-or-later
// What the VST3 bundle promises its hosts: the one class it offers, its id
// (chosen once; projects refer to it, so it never changes), names, version
// and category. The factory, moduleinfo.json and the test host all read
// this one header, so they cannot disagree; the version is in
// Vst3Version.h, for the two that are built knowing it.
#pragma once

#include <cstdint>

#include "vst3/Vst3Interface.h"

namespace vst3glue {

inline constexpr std::uint32_t kClassIdWords[4] = {0xD725AD36, 0xBC7542F9, 0x66587D08, 0xDB4411B2};
inline constexpr vst3::Uid kClassId =
    vst3::Uid::FromWords(kClassIdWords[0], kClassIdWords[1], kClassIdWords[2], kClassIdWords[3]);

inline constexpr const char* kModuleName = "Grombler";
inline constexpr const char* kClassName = "Grombler";
inline constexpr const char* kVendor = "vornak";
inline constexpr const char* kUrl = "";
inline constexpr const char* kEmail = "";
inline constexpr const char* kSubCategories = "Fx|Distortion";
inline constexpr const char* kSdkVersion = "VST 3.7.14";

}  // namespace vst3glue
