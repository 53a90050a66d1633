/*
 * Gives the process an empty compose file unless the environment already names one, and leaves
 * that setting out of the copy made for started programs.
 */
#include "platform/sdl/desktop_process.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace sdl {

namespace {

constexpr const char* kComposeFile = "XCOMPOSEFILE";
constexpr const char* kNoComposeFile = "/dev/null";
bool composeFileOurs = false;  // the game set XCOMPOSEFILE, the player did not

}  // namespace

void prepareDesktopProcess() {
#ifdef __unix__
    // This must be asked before setenv, after which the variable would exist either way.
    composeFileOurs = std::getenv(kComposeFile) == nullptr;
    if (composeFileOurs) setenv(kComposeFile, kNoComposeFile, 1);
#endif
}

std::vector<std::string> startedEnvironment() {
    const std::size_t name = std::strlen(kComposeFile);
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        // Checking for '=' after the name spares variables that merely begin with it.
        if (composeFileOurs && std::strncmp(*e, kComposeFile, name) == 0 && (*e)[name] == '=') continue;
        out.emplace_back(*e);
    }
    return out;
}

}  // namespace sdl
