// What keeps grombler from starting, shown in a small window too: a user who
// started it from the desktop's menu has no terminal to read stderr in.
#pragma once

#include <string>

// Shows the message (wrapped into lines) in a top-level window until it is
// closed or a signal waits on signalDescriptor; false when no window can be
// made (no display).
bool ShowMessageWindow(const std::string& message, int signalDescriptor);
