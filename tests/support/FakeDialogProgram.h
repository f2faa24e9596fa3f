// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's file dialog program: a shell script named
// zenity (or kdialog) in a folder of the test's, which alone makes up PATH
// while the test runs. The script notes its process id and its arguments,
// then does what the test asks (print a path, print nothing, fail, hang).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class FakeDialogProgram {
public:
    explicit FakeDialogProgram(std::filesystem::path folder) : folder(std::move(folder)) {
        std::filesystem::create_directories(this->folder);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", this->folder.c_str(), 1);
    }
    ~FakeDialogProgram() { setenv("PATH", savedPath.c_str(), 1); }

    // Installs the program under name with the script's body after the lines
    // that note the pid and the arguments (absolute commands only: PATH holds
    // nothing else).
    void Install(const std::string& body, const std::string& name = "zenity") const {
        const std::filesystem::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\necho $$ > '" << PidFile().string()
                               << "'\nfor a in \"$@\"; do echo \"$a\"; "
                               << "done > '" << ArgumentsFile().string() << "'\n"
                               << body << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // The last run's process id once it noted it (waits up to 10 s); -1 if never.
    long Pid() const {
        for (int tries = 0; tries < 1000; ++tries) {
            std::ifstream in(PidFile());
            long pid = -1;
            if (in >> pid) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Arguments() const {
        std::stringstream text;
        text << std::ifstream(ArgumentsFile()).rdbuf();
        return text.str();
    }
    // Whether the process is gone and reaped: a zombie still answers a signal 0.
    static bool Gone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

private:
    std::filesystem::path PidFile() const { return folder.parent_path() / "dialog.pid"; }
    std::filesystem::path ArgumentsFile() const { return folder.parent_path() / "dialog.args"; }

    std::filesystem::path folder;
    std::string savedPath;
};
