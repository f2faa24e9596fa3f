// SPDX-License-Identifier: GPL-3.0-or-later
// Memory that fontconfig allocates once per process for its default
// configuration and never frees. Its stacks end inside the library, so it
// is suppressed by library name. The sanitizer runtime looks the hook up
// dynamically, so it must stay visible despite our hidden-by-default symbols.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
