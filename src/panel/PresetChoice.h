// SPDX-License-Identifier: GPL-3.0-or-later
// The preset the user last took on a panel: loaded from the menu, saved,
// renamed to or stepped to on the bar. Settings can equal several presets
// (a preset saved twice under two names, a user's copy of a factory one); the
// bar shows, and the menu marks, this one among them rather than the first
// in the list. Shared by the bar and the menu sections of one window, on the
// UI thread.
#pragma once

#include <memory>
#include <string>

struct PresetChoice {
    std::string name;
};

using SharedPresetChoice = std::shared_ptr<PresetChoice>;
