// SPDX-License-Identifier: GPL-3.0-or-later
// Every signal whose default action ends the process (Ctrl-C, termination
// requests, a closed terminal, a closed pipe, SIGQUIT, timers, user signals,
// the real-time signals ...) ends a render between two blocks, or interrupts
// a wait for a FIFO's reader, so that the usual clean-up (no half-written
// output) still runs. Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS) and SIGABRT are left alone: their handler could not return to
// anything sane. A signal ignored when the program started stays ignored
// (nohup).
#pragma once

#include <vector>

void catchInterruptions();
// The signals catchInterruptions() handles (when not ignored at start).
std::vector<int> interruptingSignals();
bool interruptionRequested();
// Throws RenderError("interrupted ...") when a signal arrived.
void stopIfInterrupted();
// After clean-up: ends the process by the signal that interrupted it, so the
// caller (a shell loop, a pipeline) sees how it ended. Returns when none did.
void endByInterruptingSignal();
