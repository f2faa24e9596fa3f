// The user's chosen panel scale, kept per user across instances and sessions
// in a small text file ("scale=150", in percent) rather than in the plug-in's
// state. A missing, unreadable or damaged file means no choice.
#pragma once

#include <filesystem>
#include <optional>

// The settings file in the user's configuration folder; empty when there is
// no such folder.
std::filesystem::path DefaultScaleSettingFile();

std::optional<double> ReadScaleSetting(const std::filesystem::path& file);
// Writes a temporary file beside it and renames it over the old one, so that
// a reader never sees half a file; makes the folder when missing. False when
// any step fails (the old file is then untouched).
bool WriteScaleSetting(const std::filesystem::path& file, double scale);
// Removes the choice (the file); false when a file is there and stays.
bool ClearScaleSetting(const std::filesystem::path& file);
