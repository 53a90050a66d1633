// The boss levels of chapters 2, 3 and 5 as a player reaches them, end to end through the command
// line: from a save with the level open, taps lead from the main menu to the chapter screen, swipe
// up to the boss's chapter, press its PLAY and the level list's fifth button, and the bot flies the
// fight to the win box.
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

struct BossLevel {
    const char* room;
    const char* boss;
    int chapter;   // how many chapters up the screen: one swipe each
    int unlocked;  // `levelUnlocked` of a save that has just reached the boss level
    int seed;
};

// START on the main menu, a swipe up the chapter screen for each chapter after the first, the
// chapter's PLAY, then the level list's fifth button.
std::string tapsTo(const BossLevel& level) {
    std::ostringstream s;
    s << "420 press 240 412\n424 release 240 412\n";
    int frame = 500;
    for (int c = 1; c < level.chapter; ++c, frame += 30)
        s << frame << " press 240 500\n" << frame + 4 << " move 240 400\n" << frame + 8 << " move 240 300\n"
          << frame + 10 << " release 240 300\n";
    frame += 90;
    s << frame << " press 240 312\n" << frame + 4 << " release 240 312\n";
    frame += 100;
    s << frame << " press 305 388\n" << frame + 4 << " release 305 388\n";
    return s.str();
}

class BossLevelFromTheChapters : public ::testing::TestWithParam<BossLevel> {
protected:
    fs::path dir = fs::temp_directory_path() / ("kestrava-bosslevel-" + std::string(GetParam().room) + "-" +
                                                std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(dir / "save");
        std::ofstream(dir / "save" / "save.ini") << "[default]\nlevelUnlocked=" << GetParam().unlocked << "\n";
        std::ofstream(dir / "taps.txt") << tapsTo(GetParam());
    }
    void TearDown() override { fs::remove_all(dir); }

    json play(long long frames) {
        const fs::path dump = dir / "dump.json";
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --autoplay --seed " +
                                std::to_string(GetParam().seed) + " --frames " + std::to_string(frames) + " --input " +
                                (dir / "taps.txt").string() + " --save-dir " + (dir / "save").string() + " --dump " +
                                dump.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        return json::parse(in, nullptr, false);
    }
    static int alive(const json& doc, const std::string& object) {
        int n = 0;
        for (const json& i : doc["instances"]) n += i["object"] == object;
        return n;
    }
};

TEST_P(BossLevelFromTheChapters, TheTapsReachTheBossAndTheBotBeatsItIntoTheWinBox) {
    const json fight = play(2600);
    ASSERT_FALSE(fight.is_discarded());
    EXPECT_EQ(fight.value("room", ""), GetParam().room);
    EXPECT_EQ(alive(fight, GetParam().boss), 1);
    EXPECT_EQ(fight["counts"].value("oHealthBoss", 0), 1);
    EXPECT_EQ(fight["globals"]["viewMovement"], 0);

    const json end = play(9000);
    ASSERT_FALSE(end.is_discarded());
    EXPECT_EQ(end.value("room", ""), GetParam().room);
    EXPECT_LE(end["globals"]["bossHealth"].get<double>(), 1);
    EXPECT_EQ(alive(end, "oWinBox"), 1);
    EXPECT_EQ(alive(end, "oGameOverBox"), 0);
    EXPECT_EQ(alive(end, GetParam().boss), 0);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossLevelFromTheChapters,
                         ::testing::Values(BossLevel{"rBoss2", "oBoss2", 2, 10, 3}, BossLevel{"rBoss3", "oBoss3", 3, 15, 3},
                                           BossLevel{"rBoss5", "oBoss5", 5, 24, 3}),
                         [](const auto& info) { return std::string(info.param.room); });

}  // namespace
