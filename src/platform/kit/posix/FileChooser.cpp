// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/FileChooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

extern char** environ;

namespace {

// A path is far shorter; more output than this is not an answer.
constexpr std::size_t LongestAnswer = 64 * 1024;

// The dialog programs tried, in this order: zenity (GNOME and most others),
// then kdialog (KDE).
constexpr std::string_view Programs[] = {"zenity", "kdialog"};

// The program's file in a folder of PATH, as the shell would find it; empty
// when none holds it.
std::string FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view folders(path);
    while (true) {
        const std::size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // An empty entry means the current folder, which is never looked in:
        // the host's working folder is no place for a program of ours.
        if (!folder.empty() && folder.front() == '/') {
            std::string file = std::string(folder) + "/" + std::string(name);
            if (access(file.c_str(), X_OK) == 0) return file;
        }
        if (end == std::string_view::npos) return {};
        folders.remove_prefix(end + 1);
    }
}

std::string Patterns(const FileChooser::Filter& filter) {
    std::string patterns;
    for (const std::string& pattern : filter.patterns) {
        if (!patterns.empty()) patterns += ' ';
        patterns += pattern;
    }
    return patterns;
}

// zenity matches patterns by case; the upper-case forms are offered too.
std::string BothCases(const FileChooser::Filter& filter) {
    std::string patterns;
    for (const std::string& pattern : filter.patterns) {
        std::string upper = pattern;
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        patterns += (patterns.empty() ? "" : " ") + pattern;
        if (upper != pattern) patterns += " " + upper;
    }
    return patterns;
}

std::vector<std::string> Arguments(std::string_view program, const std::string& title,
                                   const FileChooser::Filter& filter) {
    if (program == "zenity")
        return {"zenity", "--file-selection", "--title=" + title,
                "--file-filter=" + filter.name + " | " + BothCases(filter), "--file-filter=All files | *"};
    // kdialog takes the filter after a folder to start in: the user's home.
    const char* home = std::getenv("HOME");
    const std::string start = home != nullptr && home[0] == '/' ? home : "/";
    return {"kdialog", "--title", title, "--getopenfilename", start, filter.name + " (" + Patterns(filter) + ")"};
}

}  // namespace

FileChooser::~FileChooser() { Cancel(); }

std::string FileChooser::Unavailable() {
    for (const std::string_view program : Programs)
        if (!FindProgram(program).empty()) return {};
    return "Needs zenity or kdialog";
}

std::string FileChooser::Open(const std::string& title, const Filter& filter, std::uintptr_t /*ownerWindow*/) {
    Cancel();
    ready = Outcome::Closed;
    std::string file;
    std::string_view name;
    for (const std::string_view candidate : Programs) {
        file = FindProgram(candidate);
        name = candidate;
        if (!file.empty()) break;
    }
    if (file.empty()) return Unavailable();

    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) return std::string("cannot start the file chooser: ") + std::strerror(errno);
    std::vector<std::string> arguments = Arguments(name, title, filter);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    // The dialog's warnings would only clutter the host's terminal.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of the host's (its sockets, devices, pipes) reaches the dialog.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    if (spawned != 0) {
        close(pipe[0]);
        return "cannot start " + file + ": " + std::strerror(spawned);
    }
    fcntl(pipe[0], F_SETFL, fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    child = pid;
    output = pipe[0];
    program = std::string(name);
    answer.clear();
    answerEnded = false;
    picked.clear();
    failure.clear();
    return {};
}

FileChooser::Outcome FileChooser::Poll() {
    if (child < 0) return std::exchange(ready, Outcome::Closed);
    char buffer[4096];
    while (!answerEnded) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
            if (answer.size() > LongestAnswer) {
                Cancel();
                failure = "the file chooser (" + program + ") printed more than a path";
                return Finish(Outcome::Failed);
            }
        } else if (got == 0) {
            answerEnded = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Outcome::Waiting;
        } else {
            answerEnded = true;
        }
    }
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(child), &status, WNOHANG);
    if (done == 0) return Outcome::Waiting;
    close(output);
    output = -1;
    child = -1;
    const std::string who = "the file chooser (" + program + ")";
    if (done < 0 || !WIFEXITED(status)) {
        failure = who + " ended abnormally";
        return Finish(Outcome::Failed);
    }
    // One line: the path, as data. Its ending newline is not part of it.
    std::string line = answer.substr(0, answer.find('\n'));
    const int code = WEXITSTATUS(status);
    // Both programs end with 1 when the user cancels.
    if (line.empty() && (code == 0 || code == 1)) return Finish(Outcome::Cancelled);
    if (code != 0) {
        failure = who + " failed (exit status " + std::to_string(code) + ")";
        return Finish(Outcome::Failed);
    }
    if (line.front() != '/') {
        failure = who + " answered something that is not a file's path";
        return Finish(Outcome::Failed);
    }
    picked = std::filesystem::path(line);
    return Finish(Outcome::Picked);
}

FileChooser::Outcome FileChooser::Finish(Outcome outcome) {
    ready = Outcome::Closed;
    return outcome;
}

void FileChooser::Cancel() {
    if (output >= 0) {
        close(output);
        output = -1;
    }
    if (child < 0) return;
    // The dialog holds nothing worth a polite end; a kill cannot be ignored,
    // so the wait for it is short.
    kill(static_cast<pid_t>(child), SIGKILL);
    while (waitpid(static_cast<pid_t>(child), nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
}
