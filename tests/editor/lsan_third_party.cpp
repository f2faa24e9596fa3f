// Memory that system libraries allocate once per process and never free
// (fontconfig's default configuration, Xlib's locale tables). Their stacks
// end inside the libraries, so they are suppressed by library name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libX11.so\n";
}
