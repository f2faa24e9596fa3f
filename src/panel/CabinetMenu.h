// SPDX-License-Identifier: GPL-3.0-or-later
// The "Cabinet" section of the panel's menu: the cabinet switched on or off,
// the factory cabinets by name and the user's response (when the instance
// holds one), the one Cabinet Type holds marked, and "Load impulse
// response…", which opens the platform's file dialog. A "Recent impulse
// responses" section follows with the files loaded last (RecentCabinets.h).
// Picking a cabinet chooses it and switches the cabinet on; each parameter
// that changes is a panel edit, one host gesture per change, as a preset's.
// A file is loaded through the CabinetLoader at the window's idle; one that
// is refused changes nothing and its reason is shown over the panel.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/PanelMenu.h"
#include "panel/PresetMenu.h"

class CabinetLoader;
class EditorClient;
class PanelWindow;
class TTavrin;

inline constexpr const char* LoadImpulseResponseLabel = "Load impulse response\u2026";

// What the section offers beside the factory cabinets.
struct CabinetFileOffer {
    // The user cabinet the instance holds; empty for none.
    std::string userName;
    // Why "Load impulse response…" cannot be used now; empty when it can.
    std::string loadUnavailable;
    std::function<void()> load;
};

// The section for the current settings; a pick hands whether the cabinet
// plays and the Cabinet Type option it plays (none: as it is).
PanelMenuSection CabinetSection(const PreampSettings& current,
                                std::function<void(bool on, std::optional<int> type)> apply,
                                const CabinetFileOffer& files = {});

// The recent files, newest first, each picked through pick (greyed when
// this panel cannot load files).
PanelMenuSection RecentCabinetSection(const std::vector<std::filesystem::path>& recent, bool loadable,
                                      std::function<void(const std::filesystem::path&)> pick);

// The loader of the instance the panel shows, asked each time it is needed;
// null where this panel cannot load files (the menu says so).
using CabinetLoaderSource = std::function<CabinetLoader*()>;

// Adds both sections to a window whose panel shows runtime through client;
// the recent list is the user's (RecentCabinetsFile(), looked up at each use).
void AddCabinetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime, CabinetLoaderSource loader);
