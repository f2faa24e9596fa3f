// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ModuleFile.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>

namespace {
// Any address inside our own code identifies the file it came from.
void AddressInsideThisModule() {}
}  // namespace

std::string ModuleFilePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AddressInsideThisModule), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
        return {};
    // A library opened by a relative name is reported by that name; make it
    // absolute so that it stays right if the working directory changes.
    std::unique_ptr<char, void (*)(void*)> absolute(realpath(info.dli_fname, nullptr), free);
    return absolute ? std::string(absolute.get()) : std::string(info.dli_fname);
}
