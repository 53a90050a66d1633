// The desktop's services: a web address opens in the desktop's browser, handed to its opener
// (xdg-open) as one argument of an argument vector, never through a shell, so nothing in the address
// can run as a command. Only http and https addresses go; anything else is refused and said on the
// error stream. The desktop has no phone game service, social network, store prompt or
// notifications, so those answer as not there.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/services.h"

namespace sdl {

class DesktopServices : public engine::PlatformServices {
public:
    // Starts a program with its argument vector, without waiting for it; false when it cannot start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // The desktop's own opener, or another launcher (tests).
    DesktopServices();
    explicit DesktopServices(Launcher launch) : launch_(std::move(launch)) {}
    ~DesktopServices() override { reap(); }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    bool openUrl(std::string_view address) override;

private:
    // Starts argv[0], found on PATH, with the arguments given, without waiting for it.
    bool spawn(const std::vector<std::string>& argv);
    // The openers that have ended are collected, so none is left behind as a zombie; the others
    // (an opener that became the browser) run on.
    void reap();

    Launcher launch_;
    std::vector<pid_t> children_;
};

}  // namespace sdl
