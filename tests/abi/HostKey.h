// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a test presses at the host's window beyond typed text.
#pragma once

enum class HostKey { Up, Return, Escape, Backspace };
