// Ctrl-C and termination requests end a render between two blocks, so that
// the usual clean-up (no half-written output) still runs.
#pragma once

void catchInterruptions();
bool interruptionRequested();
