/*
 * Opens web addresses by running xdg-open as a child process. openUrl checks the address and
 * passes the command to launch_, which the constructor points at spawn; a refusal or a failed
 * start is reported on the error stream. Nothing waits for the children: those that have ended are
 * collected at the next spawn.
 */
#include "platform/sdl/desktop_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <iostream>

#include "platform/sdl/desktop_process.h"

namespace sdl {

namespace {

// An address as it may be shown on the error stream: printable, and not endless.
std::string shown(std::string_view address) {
    constexpr std::size_t kLongest = 120;
    std::string out;
    for (const char c : address.substr(0, kLongest)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (address.size() > kLongest) out += "...";
    return out;
}

}  // namespace

DesktopServices::DesktopServices() : launch_([this](const std::vector<std::string>& argv) { return spawn(argv); }) {}

bool DesktopServices::spawn(const std::vector<std::string>& argv) {
    reap();
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The opener (and the browser it may start) gets the environment the game was started with.
    std::vector<std::string> environment = startedEnvironment();
    std::vector<char*> env;
    // These are pointers into `environment`, which must stay alive and unchanged until the spawn
    // call returns.
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    // Success means the child was started; how it ends is not looked at.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return false;
    children_.push_back(pid);
    return true;
}

void DesktopServices::reap() {
    // With WNOHANG, waitpid gives 0 while the child still runs, so only those stay listed; a
    // collected child or an error drops the entry.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopServices::openUrl(std::string_view address) {
    if (!engine::isWebAddress(address)) {
        std::cerr << "kestrava: refused to open \"" << shown(address) << "\": only http and https addresses open\n";
        return false;
    }
    if (launch_({"xdg-open", std::string(address)})) return true;
    std::cerr << "kestrava: could not start xdg-open for \"" << shown(address) << "\"\n";
    return false;
}

}  // namespace sdl
