// The game's window run reads the player's settings from $XDG_CONFIG_HOME/kestrava/settings.ini;
// a run that plays a script starts from the defaults, so that the script plays as recorded; a
// damaged or unreadable settings file never stops the game and is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "tests/game_fixture.h"

namespace fs = std::filesystem;

namespace {

struct SettingsRunTest : ::testing::Test {
    fs::path dir = gametest::scratchFolder("kestrava-settings-run");
    fs::path file = dir / "config" / "kestrava" / "settings.ini";
    SettingsRunTest() { fs::create_directories(file.parent_path()); }
    ~SettingsRunTest() override { fs::remove_all(dir); }

    // The game in its window on SDL's display without a screen, for a few frames; the status.
    int play(const std::string& more = "") {
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (dir / "config").string() +
                                " " KESTRAVA_EXE " --frames 20 --seed 3 --room rSettings --save-dir " +
                                (dir / "save").string() + " --dump " + (dir / "dump.json").string() + " " + more +
                                " >/dev/null 2>" + (dir / "err.txt").string();
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    int reduceFlashes() {
        std::ifstream in(dir / "dump.json");
        return nlohmann::json::parse(in)["globals"]["reduceFlashes"].get<int>();
    }
    static std::string text(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(SettingsRunTest, TheWindowRunReadsTheKeptSettingsAndAScriptedRunStartsFromTheDefaults) {
    std::ofstream(file) << "[settings]\nreduceFlashes=1\n";
    ASSERT_EQ(play(), 0) << text(dir / "err.txt");
    EXPECT_EQ(reduceFlashes(), 1);
    std::ofstream(dir / "none.txt") << "# nothing\n";
    ASSERT_EQ(play("--input " + (dir / "none.txt").string()), 0) << text(dir / "err.txt");
    EXPECT_EQ(reduceFlashes(), 0) << "a script plays the same on every machine";
    EXPECT_EQ(text(file), "[settings]\nreduceFlashes=1\n");
}

TEST_F(SettingsRunTest, ADamagedOrUnreadableSettingsFileNeverStopsTheGame) {
    const std::string damaged = "\x7f" "ELF\x01\x02[settings\nreduceFlashes=\xff\nwindowScale=-4\n";
    std::ofstream(file, std::ios::binary) << damaged;
    ASSERT_EQ(play(), 0) << text(dir / "err.txt");
    EXPECT_EQ(reduceFlashes(), 0);
    EXPECT_EQ(text(file), damaged);

    fs::remove(file);
    fs::create_directories(file / "x");  // a folder in its place
    ASSERT_EQ(play(), 0) << text(dir / "err.txt");
    EXPECT_EQ(reduceFlashes(), 0);
    EXPECT_TRUE(fs::is_directory(file / "x"));
}

}  // namespace
