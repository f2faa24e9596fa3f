/*
 * Starts programs with posix_spawn, either run to the end with their output collected or left in
 * the background under a handle. Both ways describe the child's three standard streams as file
 * actions and pass them to one helper, which adds the changed environment and the reset signals
 * and gives back a process id or -1. A started child has to be reaped exactly once: runProgram
 * does it before returning, a BackgroundProcess in wait(), which its destructor calls if nobody
 * else has.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The test's environment with the changes applied, as the strings exec takes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    // An entry without '=' counts whole as its name, since find() then gives npos.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        bool changed = false;
        // An inherited variable is dropped as soon as any change names it, so the child never sees
        // the old and the new value together: with PATH=/a inherited, the change PATH=/b leaves
        // only PATH=/b, and PATH= leaves none.
        for (const std::string& change : changes) changed = changed || nameOf(change) == nameOf(*variable);
        if (!changed) variables.emplace_back(*variable);
    }
    for (const std::string& change : changes) {
        if (change.back() != '=') variables.push_back(change);
    }
    return variables;
}

// The null-ended array that argv and envp have to be. The pointers lead into words itself, which
// must outlive them and stay unmodified.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Whatever the test runner set, the child starts with every signal at its
// default and none blocked.
struct DefaultSignals {
    DefaultSignals() {
        posix_spawnattr_init(&attributes);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        // The signal set and the mask set above take effect only with these flags.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~DefaultSignals() { posix_spawnattr_destroy(&attributes); }
    posix_spawnattr_t attributes;
};

int spawn(const std::vector<std::string>& command, posix_spawn_file_actions_t& actions,
          const std::vector<std::string>& environment = {}) {
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = environmentWith(environment);
    const DefaultSignals signals;
    pid_t child = -1;
    // posix_spawn takes a path and does not search PATH for it. It returns the error number
    // instead of setting errno. The two pointer arrays are temporaries that last until the call is
    // over, the strings behind them are the locals above.
    const int error = posix_spawn(&child, arguments.front().c_str(), &actions, &signals.attributes,
                                  pointersTo(arguments).data(), pointersTo(variables).data());
    return error == 0 ? child : -1;
}

// A file for one of the child's streams, removed when done.
class CapturedStream {
public:
    CapturedStream() {
        // mkstemp writes the name it chose over the X's, so path_ has to be a writable array and
        // afterwards holds the name that text() opens and the destructor unlinks.
        descriptor_ = mkstemp(path_);
        if (descriptor_ < 0) throw std::runtime_error("cannot create a file for a program's output");
    }
    ~CapturedStream() {
        close(descriptor_);
        unlink(path_);
    }
    // A copy would close the descriptor and remove the file a second time.
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    int descriptor() const { return descriptor_; }
    std::string text() const {
        // Opened anew by name, to read from the start: the child's writes have moved the offset
        // that it shares with descriptor_.
        std::ifstream file(path_);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    char path_[32] = "/tmp/grombler-test-run-XXXXXX";
    int descriptor_ = -1;
};

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    // Files, not pipes: the child can print any amount without blocking while nobody reads, and
    // both texts are read once it has ended.
    const CapturedStream out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.descriptor(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.descriptor(), STDERR_FILENO);
    const int child = spawn(command, actions, environment);
    posix_spawn_file_actions_destroy(&actions);

    ProgramResult result;
    if (child < 0) {
        result.err = "cannot start " + command.front();
        return result;
    }
    int status = 0;
    // Waits without a time limit, so a program that hangs holds up the caller.
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = out.text();
    result.err = err.text();
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& command, int stdoutFd, int stderrFd,
                                     const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The caller's descriptors are only duplicated into the child; closing them stays the caller's
    // task.
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (stderrFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_ = spawn(command, actions, environment);
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ < 0) throw std::runtime_error("cannot start " + command.front());
}

BackgroundProcess::~BackgroundProcess() {
    // With no time allowed, wait() looks once and kills the process if it is still running.
    if (pid_ > 0) wait(0.0);
}

void BackgroundProcess::signal(int number) const { kill(pid_, number); }

bool BackgroundProcess::Running() const {
    if (pid_ <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped later, so wait() still gets its status. With
    // WNOHANG, waitid also returns 0 when nothing has ended yet, and si_pid staying 0 tells that
    // case apart.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Polls every 10 ms, checking the process before the clock, so one that has already ended gives
// its status even with seconds at 0. The answer is the raw wait status, not the exit code: on
// Linux an exit with 3 comes back as 768, to be taken apart with WEXITSTATUS.
int BackgroundProcess::wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this blocking wait ends; it keeps the child
            // from staying a zombie.
            waitpid(pid_, &status, 0);
            // Marks the child as reaped: the destructor then does nothing and Running() answers
            // false.
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return status;
}
