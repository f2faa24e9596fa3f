// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own dialog for picking one file to open. On Linux it is a
// dialog program (zenity, else kdialog) started as a child process with an
// argument list, never through a shell; the path it prints is read from its
// output without waiting, so the panel keeps drawing while it is open, and
// an editor that goes away with it open ends it. On Windows it is the
// system's open dialog (GetOpenFileNameW), owned by the editor's window; it
// is modal there, as that dialog always is, and its answer is ready at the
// first Poll after Open.
//
// Threads: one UI thread; Poll never blocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FileChooser {
public:
    // The files offered: a name for the user and patterns as "*.wav".
    struct Filter {
        std::string name;
        std::vector<std::string> patterns;
    };

    enum class Outcome {
        Closed,     // never opened, or its answer was taken
        Waiting,    // open: the user has not answered yet
        Picked,     // a file was picked (Picked())
        Cancelled,  // the user closed the dialog without a file
        Failed,     // the dialog could not run or answered nonsense (Failure())
    };

    FileChooser() = default;
    // An open dialog is ended with it.
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    // Why no dialog can be shown here (none of the programs is installed),
    // short enough for a menu's line; empty when one can.
    static std::string Unavailable();

    // Shows the dialog (owned by ownerWindow where the platform takes one:
    // an HWND on Windows, 0 for none); an open one is ended first. Empty
    // when it is open, otherwise why not.
    std::string Open(const std::string& title, const Filter& filter, std::uintptr_t ownerWindow);
    // What became of it, without waiting. Picked, Cancelled and Failed are
    // answered once; the next Poll says Closed.
    Outcome Poll();
    // Ends an open dialog at once (the child process killed and reaped).
    void Cancel();

    const std::filesystem::path& Picked() const { return picked; }
    const std::string& Failure() const { return failure; }
    // The child's process id while one runs (Linux), -1 otherwise.
    long ChildId() const { return static_cast<long>(child); }

private:
    Outcome Finish(Outcome outcome);

    long child = -1;
    int output = -1;
    std::string program;
    std::string answer;
    bool answerEnded = false;
    Outcome ready = Outcome::Closed;
    std::filesystem::path picked;
    std::string failure;
};
