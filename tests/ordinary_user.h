// File rights as a player meets them. The tests often run as root, whom no file's rights stop; a
// case about an unreadable file or a read-only folder then runs its body in a child process that has
// given up root for the unprivileged "nobody".
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace testsupport {

inline constexpr uid_t kNobody = 65534;

// Runs `body` as an ordinary user and gives its result.
inline bool asOrdinaryUser(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets the ordinary user of asOrdinaryUser create and replace files in `folder`.
inline void openToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

}  // namespace testsupport
