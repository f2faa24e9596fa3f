// SPDX-License-Identifier: GPL-3.0-or-later
#include "Interruption.h"

#include "RenderError.h"

#include <csignal>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void onInterruption(int signal) { requested = signal; }

// Signals whose default action terminates the process (with or without a
// core dump) and that arrive from outside rather than from a fault.
constexpr int kNamedSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};

std::string signalName(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    if (abbreviation != nullptr) return std::string("SIG") + abbreviation;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    return "signal " + std::to_string(signal);
}

}  // namespace

std::vector<int> interruptingSignals() {
    std::vector<int> signals(std::begin(kNamedSignals), std::end(kNamedSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking open or write (a FIFO without a reader) must
    // return so the interruption is seen.
    action.sa_flags = 0;
    for (int signal : interruptingSignals()) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool interruptionRequested() { return requested != 0; }

void stopIfInterrupted() {
    if (requested != 0) throw RenderError("interrupted by " + signalName(requested));
}

void endByInterruptingSignal() {
    const int signal = requested;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
