/*
 * Takes a non-blocking exclusive flock on the settings path plus ".lock" and keeps the descriptor
 * open for the object's life, since closing it lets the lock go.
 */
#include "SettingsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

SettingsLock::SettingsLock(const std::filesystem::path& settings) {
    std::error_code error;
    std::filesystem::create_directories(settings.parent_path(), error);
    std::filesystem::path lock = settings;
    lock += ".lock";
    descriptor = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return;
    // Only EWOULDBLOCK means another holder; where flock fails otherwise, held stays true and this
    // program still saves.
    held = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

SettingsLock::~SettingsLock() {
    if (descriptor >= 0) close(descriptor);
}
