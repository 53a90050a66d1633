// kestrava: the command line. Bad arguments give one line and exit status 2; data that does not
// load gives a message naming the file and exit status 1.
#include <cstdlib>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/runner.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The game's data is read on several threads at once, each allocating from a malloc arena of
    // its own. Left alone, glibc grows such an arena a page or so at a time and hands freed pages
    // straight back, each a change to the process's memory map that the other threads' page faults
    // queue behind. Growing by megabytes of address space (a page is only ever taken when it is
    // written) and keeping what was freed for the next allocations takes about a millisecond off
    // the start-up; the peak of memory in use stays as it was.
    mallopt(M_TOP_PAD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    app::Options options;
    if (auto status = app::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
    return app::run(options);
}
