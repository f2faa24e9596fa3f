// Memory that fontconfig allocates once per process for its default
// configuration and never frees. Its stacks end inside the library, so it
// is suppressed by library name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
