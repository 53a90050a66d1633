// Replays for players: a finished run of a level is kept in the data folder, one file a level; its
// watch button on the level list plays it back frame for frame as the run went (the world's dump at
// the result box the same), saving nothing and putting the game state back afterwards; a replay of
// another version, or a damaged one, is not played and the list says which.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/replays.h"
#include "core/shared_kinds.h"
#include "menus/chapters.h"
#include "menus/watch.h"
#include "results/boxes.h"
#include "results/buttons.h"
#include "tests/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestrava::ReplayProblem;

struct ReplayTest : gametest::GameFixture {
    bool resultBox() { return world->exists<kestrava::oWinBox>() || world->exists<kestrava::oGameOverBox>(); }
    kestrava::oLevelSelect* levelButton(int level) {
        kestrava::oLevelSelect* found = nullptr;
        world->forEach<kestrava::oLevelSelect>([&](kestrava::oLevelSelect& b) {
            if (b.level == level) found = &b;
        });
        return found;
    }
    kestrava::oWatchButton* watchButton(const std::string& room) {
        kestrava::oWatchButton* found = nullptr;
        world->forEach<kestrava::oWatchButton>([&](kestrava::oWatchButton& b) {
            if (b.room == room) found = &b;
        });
        return found;
    }
    fs::path replayPath(const std::string& room) { return saveDir / "replays" / (room + ".replay"); }
    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Flies a level from its level list until its result box comes: with the bot, or with nobody at
    // the controls (a loss). Gives the level's frame the box came in.
    long long fly(int level, const std::string& room, bool bot) {
        const std::string kept = slurp(replayPath(room));
        auto* button = levelButton(level);
        EXPECT_NE(button, nullptr);
        if (!button) return 0;
        tap(*button);
        for (int i = 0; i < 400 && world->roomName() != room; ++i) world->step();
        EXPECT_EQ(world->roomName(), room);
        kestrava::Autoplay pilot(*world);
        for (int i = 0; i < 12000 && !resultBox(); ++i)
            world->step(bot ? pilot.eventsFor(world->frame() + 1) : std::vector<engine::InputEvent>{});
        EXPECT_TRUE(resultBox());
        // The run is kept as the box is seen: in this frame or the next.
        for (int i = 0; i < 2 && slurp(replayPath(room)) == kept; ++i) world->step();
        EXPECT_NE(slurp(replayPath(room)), kept) << "the run was not kept";
        return world->roomFrame();
    }
    // The dump without what differs between two worlds that took different roads to the same level:
    // the frame count since start and the instances' serial numbers.
    nlohmann::json comparable() {
        nlohmann::json d = world->dump();
        d.erase("frame");
        for (auto& i : d["instances"]) i.erase("id");
        return d;
    }
};

TEST_F(ReplayTest, AWonRunPlaysBackFrameForFrameAndSavesNothing) {
    writeSave("[default]\nlevelUnlocked=1\ntotalCandies=30\n");
    enter("rChapter1");
    EXPECT_EQ(watchButton("rLevel11"), nullptr) << "a watch button before any run";
    const long long boxFrame = fly(1, "rLevel11", true);
    ASSERT_TRUE(world->exists<kestrava::oWinBox>());
    const nlohmann::json original = comparable();
    ASSERT_TRUE(fs::exists(replayPath("rLevel11")));
    // The file reads back to the same text it was written as.
    const std::string text = slurp(replayPath("rLevel11"));
    const kestrava::ReplayRead read = kestrava::parseReplay(text, "rLevel11");
    ASSERT_EQ(read.problem, ReplayProblem::None) << read.why;
    EXPECT_EQ(read.replay->frames, boxFrame);
    EXPECT_EQ(kestrava::formatReplay(*read.replay), text);

    // The game again, another day: the progress the win saved, the list's watch button.
    const std::string saved = readSave();
    launch("rChapter1", engine::OsKind::Desktop, 480, 720, 99);
    stepUntilRoom("rChapter1");
    const double candies = g().totalCandies, unlocked = g().levelUnlocked, best = g().bestScore[1];
    auto* watch = watchButton("rLevel11");
    ASSERT_NE(watch, nullptr);
    tap(*watch);
    stepUntilRoom("rLevel11");
    EXPECT_TRUE(g().run.watching);
    while (world->roomFrame() < boxFrame) world->step();
    EXPECT_TRUE(world->exists<kestrava::oWinBox>());
    EXPECT_EQ(comparable(), original);

    // The box stays; a touch leaves for the list, with nothing saved and the game state as it was.
    world->step();
    tap(*world->first<kestrava::oWinBox>());
    stepUntilRoom("rChapter1");
    EXPECT_FALSE(g().run.watching);
    EXPECT_EQ(readSave(), saved);
    EXPECT_EQ(g().totalCandies, candies);
    EXPECT_EQ(g().levelUnlocked, unlocked);
    EXPECT_EQ(g().bestScore[1], best);
}

// One file a level: the last finished run of it, whatever was kept before.
TEST_F(ReplayTest, ALevelKeepsItsLastRunOnly) {
    writeSave("[default]\nlevelUnlocked=3\n");
    enter("rChapter1");
    fly(3, "rLevel13", false);
    const std::string first = slurp(replayPath("rLevel13"));
    auto settled = [&] {
        const kestrava::ResultBox* box = world->first<kestrava::oGameOverBox>();
        return box && box->created == 1;
    };
    for (int i = 0; i < 600 && !settled(); ++i) world->step();
    tap(*world->first<kestrava::oButtonLevels>());
    stepUntilRoom("rChapters");
    world->goTo("rChapter1");
    stepUntilRoom("rChapter1");
    // Another start: another random state, so another file.
    world->random().next();
    fly(3, "rLevel13", false);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(saveDir / "replays")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(slurp(files[0]), first);
}

// A replay that cannot be played is not started: a notice over the list says why.
TEST_F(ReplayTest, AnotherVersionsReplayOrADamagedOneSaysSo) {
    writeSave("[default]\nlevelUnlocked=3\n");
    enter("rChapter1");
    fly(3, "rLevel13", false);
    const std::string good = slurp(replayPath("rLevel13"));
    struct Case {
        const char* name;
        std::string text;
        kestrava::Word message;
    };
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("version ") + 8, std::string(kestrava::gameVersion()).size(), "0.0.1");
    const Case cases[] = {
        {"another version", otherVersion, kestrava::Word::ReplayOtherVersion},
        {"cut short", good.substr(0, good.size() / 2), kestrava::Word::ReplayDamaged},
        {"not a replay", "nothing to see\n", kestrava::Word::ReplayDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(replayPath("rLevel13"), std::ios::binary) << c.text;
        launch("rChapter1");
        stepUntilRoom("rChapter1");
        auto* watch = watchButton("rLevel13");
        ASSERT_NE(watch, nullptr);
        tap(*watch);
        world->step();
        world->step();
        world->step();
        world->step();
        auto* notice = world->first<kestrava::oReplayNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->message, c.message);
        steps(30);
        EXPECT_EQ(world->roomName(), "rChapter1");
        EXPECT_FALSE(g().run.watching);
        EXPECT_EQ(world->count<kestrava::oLevelSelect>(), 0) << "the list takes touches under the notice";
        // Its close button takes it away and gives the list back.
        tap(*world->first<kestrava::oNoticeClose>());
        steps(6);
        EXPECT_EQ(world->first<kestrava::oReplayNotice>(), nullptr);
        EXPECT_EQ(world->count<kestrava::oLevelSelect>(), 3);
    }
    // A finger that went down on the level and slid onto its watch button asks for the replay alone.
    auto* level = levelButton(3);
    auto* watch = watchButton("rLevel13");
    ASSERT_TRUE(level && watch);
    const double wx = watch->x, wy = watch->y;
    pressAt(level->x - 40, level->y - 40);
    moveTo(wx, wy);
    releaseAt(wx, wy);
    steps(30);
    EXPECT_NE(world->first<kestrava::oReplayNotice>(), nullptr);
    EXPECT_EQ(world->roomName(), "rChapter1") << "the level started too";
}

// The reader's checks, case by case, on a replay the game wrote.
TEST_F(ReplayTest, TheReaderTakesOnlyAWholeReplayOfItsLevel) {
    writeSave("[default]\nlevelUnlocked=3\n");
    enter("rChapter1");
    fly(3, "rLevel13", false);
    const std::string good = slurp(replayPath("rLevel13"));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::string endLine = good.substr(good.rfind("end "));
    const long long frames = std::stoll(endLine.substr(4));
    struct Case {
        const char* name;
        std::string text;
        std::string room;
        ReplayProblem problem;
    };
    const Case cases[] = {
        {"the replay as written", good, "rLevel13", ReplayProblem::None},
        {"another level's file", good, "rLevel12", ReplayProblem::Damaged},
        {"a room that is a path", replaced("room rLevel13", "room ../../save.ini"), "../../save.ini", ReplayProblem::Damaged},
        {"a number the game has not", replaced("number shake", "number nosuch"), "rLevel13", ReplayProblem::Damaged},
        {"a number that is not one", replaced("number shake 0", "number shake nan"), "rLevel13", ReplayProblem::Damaged},
        {"a bad event", replaced("input\n", "input\n5 jump 1 2\n"), "rLevel13", ReplayProblem::Damaged},
        {"an event past the run", replaced(endLine, std::to_string(frames + 50) + " press 1 2\n" + endLine), "rLevel13",
         ReplayProblem::Damaged},
        {"an event too many", replaced("input\n", "input\n1 back\n"), "rLevel13", ReplayProblem::Damaged},
        {"a random state of zeros", replaced(good.substr(good.find("random "), good.find('\n', good.find("random ")) -
                                                                                    good.find("random ")),
                                             "random 0 0 0 0"),
         "rLevel13", ReplayProblem::Damaged},
        {"something after the end", good + "1 back\n", "rLevel13", ReplayProblem::Damaged},
        {"another version, damaged too", replaced("version ", "version 9.9.9-") + "junk", "rLevel13",
         ReplayProblem::OtherVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kestrava::ReplayRead read = kestrava::parseReplay(c.text, c.room);
        EXPECT_EQ(read.problem, c.problem) << read.why;
        EXPECT_EQ(read.replay.has_value(), c.problem == ReplayProblem::None);
    }
}

}  // namespace
