// Level 1-1 played to its ends on the real game: won at the finish line into the win box and on to
// the next level, lost into the game-over box and restarted, and paused and resumed through the
// command line with a script of touches, as a tester would.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "results/buttons.h"
#include "results/pause.h"
#include "tests/results/results_fixture.h"

namespace {

using resultstest::ResultsFixture;

using LevelEndRun = ResultsFixture;

TEST_F(LevelEndRun, ReachingTheFinishEndsInTheWinBoxWithTheRunSaved) {
    writeSave("[default]\nlevelUnlocked=1\ntotalCandies=12\n");
    enter("rLevel11");
    // The level's fights are not what this run is about: the ship is kept alive to the finish.
    auto alive = [&] { g().playerHealth = 100; };
    ASSERT_TRUE(stepUntil(
        [&] {
            alive();
            return world->exists<kestrava::oWinBox>();
        },
        2500));
    auto* box = world->first<kestrava::oWinBox>();
    ASSERT_TRUE(stepUntil([&] { return box->created == 1; }, 300));
    const double score = g().levelScore[1];
    const double candies = g().tempCandies;
    EXPECT_GT(score, 0) << "the ship's fire scores on the way";

    EXPECT_EQ(g().levelUnlocked, 2);
    EXPECT_EQ(saved("levelUnlocked"), 2);
    EXPECT_EQ(saved("totalCandies"), 12 + candies);
    EXPECT_EQ(saved("bestScore1"), score);
    EXPECT_GE(box->tempScore, std::max(0.0, score - 60));

    // The count-up ends, then the next button leads on to level 1-2.
    ASSERT_TRUE(stepUntil([&] { return box->tempScore == score; }, 70));
    auto* next = world->first<kestrava::oButtonNext>();
    ASSERT_NE(next, nullptr);
    tap(*next);
    steps(10);
    EXPECT_EQ(world->roomName(), "rLevel12");
    EXPECT_EQ(g().currentLevel, 2);
    EXPECT_EQ(saved("levelUnlocked"), 2);
}

TEST_F(LevelEndRun, LosingEndsInTheGameOverBoxAndRestartGivesAFreshLevel) {
    writeSave("[default]\nlevelUnlocked=1\ntotalCandies=12\n");
    enter("rLevel11");
    steps(300);
    g().tempCandies = 3;  // picked up before the end
    g().playerHealth = 0;
    ASSERT_TRUE(stepUntil([&] { return world->exists<kestrava::oGameOverBox>(); }, 2));
    auto* box = world->first<kestrava::oGameOverBox>();
    ASSERT_TRUE(stepUntil([&] { return box->created == 1; }, 100));
    EXPECT_EQ(saved("totalCandies"), 15);
    EXPECT_EQ(saved("levelUnlocked"), 1);
    EXPECT_EQ(g().levelUnlocked, 1);
    EXPECT_FALSE(world->exists<kestrava::oPlayer>());

    tap(*world->first<kestrava::oButtonRestart>());
    steps(10);
    EXPECT_EQ(world->roomName(), "rLevel11");
    EXPECT_LE(world->roomFrame(), 1);
    EXPECT_EQ(g().playerHealth, 100);
    EXPECT_EQ(g().viewMovement, 6);
    EXPECT_EQ(g().tempCandies, 0);
    EXPECT_TRUE(world->exists<kestrava::oPlayer>());
    EXPECT_TRUE(world->exists<kestrava::oPause>());
}

// The command line with a script of touches in display pixels of the 480 x 720 desktop window.
class PauseRun : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kestrava-pause-run-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    nlohmann::json run(long long frames, const std::string& script) {
        const auto input = dir / "touches.txt";
        std::ofstream(input) << script;
        const auto out = dir / "dump.json";
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --seed 3 --room rLevel11 --save-dir " +
                                (dir / "save").string() + " --frames " + std::to_string(frames) + " --input " +
                                input.string() + " --dump " + out.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(out);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static const nlohmann::json* first(const nlohmann::json& doc, const std::string& object) {
        for (const auto& i : doc["instances"])
            if (i["object"] == object && i["active"] == true) return &i;
        return nullptr;
    }
};

TEST_F(PauseRun, APauseAndItsResumeLeaveTheLevelGoingAtTheNormalSpeeds) {
    // The pause button stands at (view right - 60, view top + 60): (450, 30) on the window. The
    // pause box comes to rest in the middle of the view with its play button 434 px right of and
    // 791 px below its corner: (239, 509) on the window.
    const std::string script =
        "100 press 450 30\n"
        "101 release 450 30\n"
        "140 press 239 509\n"
        "141 release 239 509\n";
    const nlohmann::json paused = run(150, script);
    ASSERT_FALSE(paused.is_discarded());
    EXPECT_EQ(paused["globals"]["paused"], 1);
    EXPECT_EQ(paused["globals"]["viewMovement"], 0);
    const auto* box = first(paused, "oPauseBox");
    ASSERT_NE(box, nullptr);
    const double left = paused["view"]["x"].get<double>(), top = paused["view"]["y"].get<double>();
    EXPECT_EQ((*box)["x"].get<double>(), left + 480 - 436);
    EXPECT_EQ((*box)["y"].get<double>(), top + 720 - 493);
    const auto* ship = first(paused, "oPlayer");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ((*ship)["visible"], false);

    const nlohmann::json resumed = run(160, script);
    ASSERT_FALSE(resumed.is_discarded());
    EXPECT_EQ(resumed["globals"]["paused"], 0);
    EXPECT_EQ(resumed["globals"]["viewMovement"], 6);
    EXPECT_EQ(first(resumed, "oPauseBox"), nullptr);
    EXPECT_EQ(first(resumed, "oDarken"), nullptr);
    EXPECT_NE(first(resumed, "oPause"), nullptr);
    ship = first(resumed, "oPlayer");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ((*ship)["visible"], true);
    EXPECT_EQ((*ship)["values"]["canDrag"], 1);
    // The view stood still from the pause to the resume and climbs again since.
    const double climbed = top - resumed["view"]["y"].get<double>();
    EXPECT_GT(climbed, 0);
    EXPECT_LE(climbed, 6 * 10);
}

}  // namespace
