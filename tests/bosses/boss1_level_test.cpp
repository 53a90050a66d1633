// Level 1-5 as a player reaches it, end to end through the command line: from a save with 1-5 open,
// taps lead from the main menu through the chapter screen and the level list into the boss room,
// and the bot flies the fight to the win box, which opens the next chapter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// START on the main menu (up once the logo and loading screens are over), chapter 1's PLAY, then
// the level list's fifth button.
constexpr const char* kTapsToTheBoss =
    "420 press 240 412\n424 release 240 412\n"
    "520 press 240 312\n524 release 240 312\n"
    "620 press 305 388\n624 release 305 388\n";

class BossLevelFromTheMenus : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kestrava-boss1-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(dir / "save");
        std::ofstream(dir / "save" / "save.ini") << "[default]\nlevelUnlocked=5\n";
        std::ofstream(dir / "taps.txt") << kTapsToTheBoss;
    }
    void TearDown() override { fs::remove_all(dir); }

    json play(long long frames) {
        const fs::path dump = dir / "dump.json";
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --autoplay --seed 3 --frames " +
                                std::to_string(frames) + " --input " + (dir / "taps.txt").string() + " --save-dir " +
                                (dir / "save").string() + " --dump " + dump.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        return json::parse(in, nullptr, false);
    }
    int alive(const json& doc, const std::string& object) {
        int n = 0;
        for (const json& i : doc["instances"]) n += i["object"] == object;
        return n;
    }
    std::string saved() {
        std::ifstream in(dir / "save" / "save.ini");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(BossLevelFromTheMenus, TheTapsReachTheBossAndTheBotBeatsItIntoTheWinBox) {
    // A minute and a bit in: the boss has come down into view and holds it still.
    const json fight = play(2400);
    ASSERT_FALSE(fight.is_discarded());
    EXPECT_EQ(fight.value("room", ""), "rBoss1");
    EXPECT_EQ(fight["counts"].value("oHealthBoss", 0), 1);
    EXPECT_EQ(fight["globals"]["viewMovement"], 0);
    EXPECT_GT(fight["globals"]["playerHealth"].get<double>(), 0);

    const json end = play(9000);
    ASSERT_FALSE(end.is_discarded());
    EXPECT_EQ(end.value("room", ""), "rBoss1");
    EXPECT_LE(end["globals"]["bossHealth"].get<double>(), 1);
    EXPECT_EQ(alive(end, "oWinBox"), 1);
    EXPECT_EQ(alive(end, "oGameOverBox"), 0);
    EXPECT_EQ(alive(end, "oBoss1"), 0);
    EXPECT_NE(saved().find("levelUnlocked=6"), std::string::npos) << "winning 1-5 opens 2-1:\n" << saved();
}

}  // namespace
