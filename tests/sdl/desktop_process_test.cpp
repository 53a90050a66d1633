// The desktop game's process: the game's own input method reads an empty compose table unless the
// player names one, and the programs it starts get the environment as it was started with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/desktop_process.h"

namespace {

bool has(const std::vector<std::string>& environment, const std::string& entry) {
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

TEST(DesktopProcess, TheComposeTableIsEmptyForTheGameAloneUnlessThePlayerNamesOne) {
    struct Case {
        const char* what;
        std::optional<std::string> players;  // the player's XCOMPOSEFILE, if any
        std::string games;                   // the game's, once prepared
    };
    const char* before = std::getenv("XCOMPOSEFILE");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("KESTRAVA_PROCESS_TEST", "kept", 1);
    for (const Case& c : {Case{"none named", std::nullopt, "/dev/null"},
                          Case{"the player's own", "/home/player/.XCompose", "/home/player/.XCompose"}}) {
        SCOPED_TRACE(c.what);
        if (c.players) setenv("XCOMPOSEFILE", c.players->c_str(), 1);
        else unsetenv("XCOMPOSEFILE");
        sdl::prepareDesktopProcess();
        ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
        EXPECT_EQ(std::getenv("XCOMPOSEFILE"), c.games);
        const auto started = sdl::startedEnvironment();
        EXPECT_TRUE(has(started, "KESTRAVA_PROCESS_TEST=kept"));
        const bool composeNamed = std::any_of(started.begin(), started.end(), [](const std::string& e) {
            return e.starts_with("XCOMPOSEFILE=");
        });
        EXPECT_EQ(composeNamed, c.players.has_value()) << "what the game starts gets the player's, or none";
        if (c.players) {
            EXPECT_TRUE(has(started, "XCOMPOSEFILE=" + *c.players));
        }
    }
    unsetenv("KESTRAVA_PROCESS_TEST");
    if (kept) setenv("XCOMPOSEFILE", kept->c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
}

}  // namespace
