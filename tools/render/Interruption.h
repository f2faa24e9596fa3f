// Ctrl-C, termination requests, a closed terminal (SIGHUP) and a closed pipe
// (SIGPIPE) end a render between two blocks, or interrupt a wait for a FIFO's
// reader, so that the usual clean-up (no half-written output) still runs.
#pragma once

void catchInterruptions();
bool interruptionRequested();
// Throws RenderError("interrupted ...") when a signal arrived.
void stopIfInterrupted();
// After clean-up: ends the process by the signal that interrupted it, so the
// caller (a shell loop, a pipeline) sees how it ended. Returns when none did.
void endByInterruptingSignal();
