// One grombler at a time on a settings file: a lock (flock) on a file beside
// it, held while the program runs and let go by the kernel when it ends,
// however it ends. A second program on the same settings starts from them
// but does not save, so that neither overwrites what the other set.
#pragma once

#include <filesystem>

class SettingsLock {
public:
    // Takes the lock for the settings at path when no other program holds it.
    explicit SettingsLock(const std::filesystem::path& settings);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when another program holds it (or the lock file cannot be made:
    // then this one is the only one that could save, and it does).
    bool Held() const { return held; }

private:
    int descriptor = -1;
    bool held = true;
};
