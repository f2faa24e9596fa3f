// Running a built program (the renderer, the LV2 tools, a shell for a
// pipeline) as a child process: its arguments as separate words with no
// shell in between, standard input from /dev/null, every signal at its
// default, and what it printed on each stream collected apart.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;  // -1 when the program could not start or ended by a signal
    std::string out;
    std::string err;
};

// command: the program's path, then its arguments. environment: NAME=VALUE
// set, NAME= removed, on top of the test's own.
ProgramResult runProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

// A program started in the background, its standard output on stdoutFd and
// its standard error on stderrFd (/dev/null for -1; standard input is
// /dev/null), with environment as for runProgram. Never left running: the
// destructor kills and reaps it.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::vector<std::string>& command, int stdoutFd = -1, int stderrFd = -1,
                               const std::vector<std::string>& environment = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    void signal(int number) const;
    // Whether it has not ended yet (an ended one is left to wait() to reap).
    bool Running() const;
    // The wait status once the process ends within seconds; it is killed
    // when it does not, and the answer is -1.
    int wait(double seconds);

private:
    int pid_ = -1;
};
