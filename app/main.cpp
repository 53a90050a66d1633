// kestrava: the command line. Bad arguments give one line and exit status 2; data that does not
// load gives a message naming the file and exit status 1.
#include <iostream>

#include "app/command_line.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
    return app::run(options);
}
