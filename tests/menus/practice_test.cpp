// Practice from the level list: the practice box opened by finger and by the keys' focus ring, the
// level, the fire pattern and the damage it sets up, and a practice's end, win or loss, leaving the
// save file byte for byte as it was and the progress in memory as it stood.
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/assets.h"
#include "core/focus.h"
#include "core/shared_kinds.h"
#include "menus/chapters.h"
#include "menus/practice.h"
#include "results/boxes.h"
#include "results/buttons.h"
#include "tests/game_fixture.h"

namespace {

using kestrava::oPracticeBox;
using kestrava::oPracticeButton;
using kestrava::oPracticeControl;
using Role = oPracticeControl::Role;
using T = engine::InputEvent::Type;

constexpr const char* kSave =
    "[default]\nlevelUnlocked=3\ntotalCandies=40\nbestScore1=120\npowera=1\npower1len=2\n";

struct PracticeTest : gametest::GameFixture {
    // A tap, and the frames a button takes to act on it.
    void tapAndSettle(const engine::Instance& i) {
        tap(i);
        steps(6);
    }
    void tapControl(Role role) {
        oPracticeControl* found = nullptr;
        world->forEach<oPracticeControl>([&](oPracticeControl& c) {
            if (c.role == role) found = &c;
        });
        ASSERT_NE(found, nullptr) << "no control " << static_cast<int>(role);
        tapAndSettle(*found);
    }
    void openBox() {
        auto* button = world->first<oPracticeButton>();
        ASSERT_NE(button, nullptr) << "the level list has no practice button";
        tapAndSettle(*button);
        ASSERT_NE(world->first<oPracticeBox>(), nullptr);
    }
    // Sets the box to a level and a pattern, by its arrows.
    void choose(int level, int pattern, bool noDamage) {
        auto* box = world->first<oPracticeBox>();
        for (int i = 0; i < 30 && box->choice.level != level; ++i) tapControl(Role::LevelUp);
        for (int i = 0; i < 9 && box->choice.firePattern != pattern; ++i) tapControl(Role::PatternUp);
        if (box->choice.noDamage != noDamage) tapControl(Role::NoDamage);
        ASSERT_EQ(box->choice.level, level);
        ASSERT_EQ(box->choice.firePattern, pattern);
    }
};

TEST_F(PracticeTest, TheBoxRestsTheListAndItsCloseButtonPutsItBack) {
    writeSave(kSave);
    enter("rChapter1");
    const int levels = world->count<kestrava::oLevelSelect>();
    openBox();
    EXPECT_EQ(world->count<kestrava::oLevelSelect>(), 0) << "the level buttons still take touches under the box";
    EXPECT_EQ(world->first<oPracticeBox>()->choice.level, 3) << "the box opens on the highest open level";
    // The arrows go round the open levels and the nine patterns.
    tapControl(Role::LevelUp);
    EXPECT_EQ(world->first<oPracticeBox>()->choice.level, 1);
    tapControl(Role::LevelDown);
    EXPECT_EQ(world->first<oPracticeBox>()->choice.level, 3);
    tapControl(Role::PatternDown);
    EXPECT_EQ(world->first<oPracticeBox>()->choice.firePattern, 9);
    tapControl(Role::Close);
    EXPECT_EQ(world->first<oPracticeBox>(), nullptr);
    EXPECT_EQ(world->count<oPracticeControl>(), 0);
    EXPECT_EQ(world->count<kestrava::oLevelSelect>(), levels);
    EXPECT_EQ(world->roomName(), "rChapter1");
}

// The keys' focus ring runs over the list's practice button, and while the box is open over the
// box's controls alone.
TEST_F(PracticeTest, TheFocusRingReachesTheButtonAndThenOnlyTheBox) {
    writeSave(kSave);
    enter("rChapter1");
    auto has = [&](engine::KindId kind) {
        for (engine::Instance* i : kestrava::focusCandidates(*world))
            if (i->is(kind)) return true;
        return false;
    };
    EXPECT_TRUE(has(engine::kindOf<oPracticeButton>()));
    openBox();
    const auto inBox = kestrava::focusCandidates(*world);
    EXPECT_EQ(inBox.size(), 7u);
    for (engine::Instance* i : inBox) EXPECT_TRUE(i->is<oPracticeControl>()) << i->kindName();
    // Down until the ring stands around START, then confirm presses it as a tap.
    auto ringedControl = [&]() -> oPracticeControl* {
        engine::DrawList list;
        world->draw(list);
        const engine::SpriteId corner = world->sprite(kestrava::ids::sFocusCorner);
        for (const auto& c : list.commands) {
            if (c.type != engine::DrawCommand::Type::Sprite || c.sprite != corner) continue;
            oPracticeControl* found = nullptr;
            world->forEach<oPracticeControl>([&](oPracticeControl& i) {
                const engine::Rect r = i.shape().bounds();
                if (r.left == c.x && r.top == c.y) found = &i;
            });
            return found;  // the first corner drawn is the top-left one
        }
        return nullptr;
    };
    for (int i = 0; i < 9; ++i) {
        steps(1, {{T::KeyDown, 0, 0, engine::Key::Down}});
        steps(1, {{T::KeyUp, 0, 0, engine::Key::Down}});
        if (auto* c = ringedControl(); c && c->role == Role::Start) break;
    }
    ASSERT_NE(ringedControl(), nullptr);
    ASSERT_EQ(ringedControl()->role, Role::Start);
    steps(1, {{T::KeyDown, 0, 0, engine::Key::Confirm}});
    steps(8, {{T::KeyUp, 0, 0, engine::Key::Confirm}});
    stepUntilRoom("rLevel13");
    EXPECT_EQ(g().run.kind, kestrava::RunKind::Practice);
}

TEST_F(PracticeTest, StartsTheChosenLevelWithItsPatternAndNoDamageAsAsked) {
    struct Case {
        bool noDamage;
        bool healthKept;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.noDamage ? "without damage" : "with damage");
        writeSave(kSave);
        enter("rChapter1");
        openBox();
        choose(3, 4, c.noDamage);
        tapControl(Role::Start);
        stepUntilRoom("rLevel13");
        steps(2);
        auto* ship = world->first<kestrava::oPlayer>();
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->bulletType, 4);
        EXPECT_EQ(g().playerBulStrength, kestrava::patternStrength(4));
        // The ship sits still at the bottom while 1-3's turrets and snakes come at it.
        steps(900);
        if (c.healthKept)
            EXPECT_EQ(g().playerHealth, 100);
        else
            EXPECT_LT(g().playerHealth, 100);
    }
}

// A practice ends with its result box like any run; the save file is the same byte for byte
// afterwards, and back in the menus the progress in memory is what it was.
TEST_F(PracticeTest, ItsEndLeavesTheSaveAndTheProgressAsTheyWere) {
    struct Case {
        const char* name;
        int level;
        bool noDamage, bot;
        const char* room;
    };
    for (const Case c : {Case{"a win", 1, true, true, "rLevel11"}, Case{"a loss", 3, false, false, "rLevel13"}}) {
        SCOPED_TRACE(c.name);
        writeSave(kSave);
        const std::string before = readSave();
        enter("rChapter1");
        const kestrava::Globals kept = g();
        openBox();
        choose(c.level, 2, c.noDamage);
        tapControl(Role::Start);
        stepUntilRoom(c.room);
        kestrava::Autoplay bot(*world);
        for (int i = 0; i < 12000 && !world->exists<kestrava::oWinBox>() && !world->exists<kestrava::oGameOverBox>(); ++i)
            world->step(c.bot ? bot.eventsFor(world->frame() + 1) : std::vector<engine::InputEvent>{});
        ASSERT_TRUE(world->exists<kestrava::oWinBox>() || world->exists<kestrava::oGameOverBox>()) << "the run never ended";
        EXPECT_EQ(world->exists<kestrava::oWinBox>(), c.bot);
        auto settled = [&] {
            const kestrava::ResultBox* box = world->first<kestrava::oWinBox>();
            if (!box) box = world->first<kestrava::oGameOverBox>();
            return box && box->created == 1;
        };
        for (int i = 0; i < 600 && !settled(); ++i) world->step();
        ASSERT_TRUE(settled()) << "the result box never settled";
        EXPECT_EQ(readSave(), before);
        EXPECT_FALSE(std::filesystem::exists(saveDir / "Data.ini"));
        auto* levels = world->first<kestrava::oButtonLevels>();
        ASSERT_NE(levels, nullptr);
        tapAndSettle(*levels);
        stepUntilRoom("rChapters");
        EXPECT_EQ(g().run.kind, kestrava::RunKind::Normal);
        EXPECT_EQ(g().levelUnlocked, kept.levelUnlocked);
        EXPECT_EQ(g().totalCandies, kept.totalCandies);
        EXPECT_EQ(g().bestScore, kept.bestScore);
        EXPECT_EQ(readSave(), before);
    }
}

}  // namespace
