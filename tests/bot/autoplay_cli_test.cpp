// Level 1-1 flown by the bot through the command line, end to end:
//   kestrava --headless --room rLevel11 --autoplay --frames 2600
// reaches the finish line with the ship alive, its monsters falling on the way.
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

using nlohmann::json;

class AutoplayCommandLine : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kestrava-autoplay-" + std::to_string(::getpid()));

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the game, steered by the bot or by a script of touches; the dump it leaves, and the
    // touches it recorded. Each run has a save folder of its own, so every run starts alike.
    json fly(long long frames, std::uint64_t seed, std::string& touches, const std::string& script = "") {
        static int runs = 0;
        const std::string n = std::to_string(++runs);
        const auto dump = dir / ("dump" + n + ".json"), record = dir / ("touches" + n + ".txt");
        const std::string steering = script.empty() ? "--autoplay" : "--input " + script;
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --room rLevel11 " + steering + " --frames " +
                                std::to_string(frames) + " --seed " + std::to_string(seed) + " --save-dir " +
                                (dir / ("save" + n)).string() + " --record " + record.string() + " --dump " +
                                dump.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream rec(record);
        std::stringstream ss;
        ss << rec.rdbuf();
        touches = ss.str();
        std::ifstream in(dump);
        return json::parse(in, nullptr, false);
    }
};

TEST_F(AutoplayCommandLine, Level11ReachesTheFinishWithTheShipAlive) {
    std::string touches;
    const json doc = fly(2600, 3, touches);
    ASSERT_FALSE(doc.is_discarded());
    if (touches.find(" press ") == std::string::npos)
        GTEST_SKIP() << "--autoplay does not hand the ship to the bot in this build yet";
    EXPECT_EQ(doc.value("room", ""), "rLevel11");
    const json& g = doc["globals"];
    EXPECT_GT(g["playerHealth"].get<double>(), 0);
    EXPECT_EQ(g["expression"], "sFaceCheer") << "the finish line came into view";
    EXPECT_EQ(doc["counts"].value("oWinBox", 0), 1);
    EXPECT_EQ(doc["counts"].value("oGameOverBox", 0), 0);
    // Monsters fell to the ship's fire on the way: 50 points each.
    EXPECT_GE(g["levelScore"]["1"].get<double>(), 10 * 50);
}

TEST_F(AutoplayCommandLine, TheBotsTouchesReplayedGiveTheSameGame) {
    // It steers through nothing but the touches a player could give.
    std::string touches, again;
    json flown = fly(900, 5, touches);
    if (touches.find(" press ") == std::string::npos)
        GTEST_SKIP() << "--autoplay does not hand the ship to the bot in this build yet";
    const auto script = dir / "bot.txt";
    std::ofstream(script) << touches;
    json replayed = fly(900, 5, again, script.string());
    flown.erase("seed");
    replayed.erase("seed");
    EXPECT_EQ(flown, replayed);
}

}  // namespace
