#include "Interruption.h"

#include "RenderError.h"

#include <csignal>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void onInterruption(int signal) { requested = signal; }

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

}  // namespace

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking open or write (a FIFO without a reader) must
    // return so the interruption is seen.
    action.sa_flags = 0;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

bool interruptionRequested() { return requested != 0; }

void stopIfInterrupted() {
    if (requested != 0) throw RenderError(std::string("interrupted by SIG") + sigabbrev_np(requested));
}

void endByInterruptingSignal() {
    const int signal = requested;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
