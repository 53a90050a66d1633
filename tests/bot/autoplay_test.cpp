// The autoplay bot: it plays through the touches a player gives, keeps the ship away from bodies,
// shots and traps, lines up under enemies, fetches candies, and does the same thing every time.
#include <algorithm>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/links.h"
#include "core/shared_kinds.h"
#include "enemies/monsters.h"
#include "enemies/shots.h"
#include "enemies/snakes.h"
#include "platform/headless/input_script.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/game_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::Autoplay;

// Something on screen that answers a press on it, as buttons do.
class oTouchProbe : public kestrava::GameObject {
    KIND(oTouchProbe, kestrava::GameObject)
public:
    int presses = 0, releases = 0;
    void onPress() override { ++presses; }
    void onRelease() override { ++releases; }
};

struct BotTest : EnemyFixture {
    std::unique_ptr<Autoplay> bot;
    std::vector<engine::InputEvent> sent;
    double lowestHealth = 100;

    void fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            auto events = bot->eventsFor(world->frame() + 1);
            sent.insert(sent.end(), events.begin(), events.end());
            world->step(events);
            lowestHealth = std::min(lowestHealth, g().playerHealth);
        }
    }
    void start(const playtest::LevelRoom& room = {}) {
        play(room);
        bot = std::make_unique<Autoplay>(*world);
    }
};

TEST_F(BotTest, GrabsTheShipOnceThenSteersItWithTheHeldFinger) {
    start();
    fly(300);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().type, engine::InputEvent::Type::Press);
    int presses = 0, releases = 0;
    for (const auto& e : sent) {
        presses += e.type == engine::InputEvent::Type::Press;
        releases += e.type == engine::InputEvent::Type::Release;
        // Every touch lands on the display.
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.x, 480);
        EXPECT_GE(e.y, 0);
        EXPECT_LT(e.y, 720);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(bot->holding());
    EXPECT_EQ(ship()->dragged, 1);
}

TEST_F(BotTest, NeverPressesOnSomethingThatAnswersTouches) {
    start();
    steps(2);  // the ship is on the display now, at the bottom of the view
    auto& probe = world->create<oTouchProbe>(ship()->x, ship()->y);
    probe.sprite = world->spriteId("sMonster2Shooting");  // a round button 128 pixels across
    probe.depth = -100;
    fly(5);
    EXPECT_TRUE(bot->holding());
    EXPECT_EQ(probe.presses, 0);
    EXPECT_EQ(ship()->dragged, 1);
}

TEST_F(BotTest, ALostGrabIsLetGoWhereNothingAnswersAndTakenAgain) {
    start();
    fly(200);
    ship()->dragged = 0;  // a pause let go of the ship, say
    auto& probe = world->create<oTouchProbe>(ship()->x, ship()->y);
    probe.sprite = world->spriteId("sMonster2Shooting");
    fly(3);
    EXPECT_EQ(probe.presses + probe.releases, 0);
    EXPECT_EQ(ship()->dragged, 1);
}

TEST_F(BotTest, WithoutAShipOrControlItTouchesNothing) {
    start();
    fly(200);
    sent.clear();
    ship()->canDrag = 0;  // the finish, a pause or a boss's fall
    fly(20);
    EXPECT_TRUE(sent.empty());
    ship()->destroy();
    fly(20);
    EXPECT_TRUE(sent.empty());
}

TEST_F(BotTest, LinesUpUnderAMonsterAndShootsItDown) {
    start();
    fly(160);
    auto& m = place("oMonster1", 250, view().y + 200);
    const engine::Handle h = m.handle();
    fly(150);
    EXPECT_FALSE(world->get(h));
    EXPECT_EQ(g().levelScore[1], 50);
    EXPECT_EQ(g().playerHealth, 100);
}

// A snake's part whose head is gone takes the ship's shots for nothing: the bot leaves the monster
// behind it, though that one is nearer, and shoots down the one it can reach.
TEST_F(BotTest, ShootsWhatItCanReachNotWhatADeadPartShields) {
    start();
    fly(160);
    const double top = view().y;
    auto& shielded = place("oMonster1", 300, top + 300);
    auto& open = place("oMonster1", 850, top + 150);
    auto& anchor = world->create<oTouchProbe>(300, top + 500);
    auto& part = static_cast<kestrava::SnakePart&>(place("oSnake11Body1", 300, top + 500));
    part.follow = anchor.handle();
    ASSERT_FALSE(part.countsHits());
    const engine::Handle s = shielded.handle(), o = open.handle();
    fly(90);
    EXPECT_FALSE(world->get(o)) << "the monster in the open still stands";
    EXPECT_TRUE(world->get(s));
    EXPECT_EQ(g().playerHealth, 100);
}

// Both buttons held (shield on the right, rockets on the left): nothing is spent in a calm, both are in
// a dense fight, and the bot has the ship in hand again after each tap.
TEST_F(BotTest, SpendsItsChargedPowersInADenseFightAndFliesOn) {
    playtest::LevelRoom room;
    room.extra.push_back({"oSurfaceResize", 0, 0, {}, 6});
    play(room, [](kestrava::Globals& s) {
        s.powera = 1;
        s.powerb = 3;
    });
    bot = std::make_unique<Autoplay>(*world);
    auto ready = [&](engine::KindId k) { return kestrava::powerButtonReady(*world->first(k)); };
    const engine::KindId right = kestrava::kindRef<kestrava::oPower>(), left = kestrava::kindRef<kestrava::oPowerChange>();
    fly(160);
    EXPECT_TRUE(ready(right));
    EXPECT_TRUE(ready(left));

    for (int k = 0; k < Autoplay::kDenseFight; ++k) place("oMonster1", 200 + 130 * k, view().y + 250);
    fly(10);
    EXPECT_FALSE(ready(right));
    EXPECT_FALSE(ready(left));
    EXPECT_EQ(world->count<kestrava::oShield>(), 1);
    EXPECT_EQ(count("oRocket"), 5);
    EXPECT_TRUE(bot->holding());
    EXPECT_EQ(ship()->dragged, 1);
}

TEST_F(BotTest, FetchesACandyWhenNothingThreatens) {
    start();
    fly(160);
    place("oCandy1", 950, view().y + 300);
    fly(200);
    EXPECT_EQ(g().tempCandies, 1);
}

// ---- what it keeps away from (level 1-1: a ram costs 75, a ring shot 50) ---------------------------

enum class Threat { AimedFromAbove, AimedFromTheSide, RingOverhead, ToughBodyOverhead, Volley };

struct ThreatCase {
    const char* name;
    Threat threat;
};

class BotKeepsAway : public BotTest, public ::testing::WithParamInterface<ThreatCase> {};

TEST_P(BotKeepsAway, TheShipComesThroughUnhurt) {
    start();
    fly(160);
    const double sx = ship()->x, sy = ship()->y;
    switch (GetParam().threat) {
        case Threat::AimedFromAbove: world->create<kestrava::oEnemyBullet>(sx, sy - 500); break;
        case Threat::AimedFromTheSide: {
            // Level with the ship and climbing with the view, so that it would meet a ship that
            // stayed put.
            auto& shot = world->create<kestrava::oEnemyBullet>(sx - 450, sy);
            shot.setHspeed(8);
            shot.setVspeed(-g().viewMovement);
            break;
        }
        case Threat::RingOverhead: {
            auto& r = static_cast<kestrava::oEnemyL1&>(place("oMonster2Shooting", sx, view().y + 150));
            r.shooterHealth = 1e6;  // it lives on, ring after ring
            r.timer[kestrava::oMonster2Shooting::kRingTimer] = 1;
            break;
        }
        case Threat::ToughBodyOverhead: {
            auto& m = static_cast<kestrava::oEnemyL1&>(place("oMonster2", sx, view().y + 100));
            m.shooterHealth = 1e6;
            break;
        }
        case Threat::Volley:
            for (int i = 0; i < 5; ++i) world->create<kestrava::oEnemyBullet>(view().x + 120 + 180 * i, view().y + 250);
            break;
    }
    fly(260);
    EXPECT_EQ(lowestHealth, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Threats, BotKeepsAway,
    ::testing::Values(ThreatCase{"AnAimedShotFromAbove", Threat::AimedFromAbove},
                      ThreatCase{"AShotFromTheSide", Threat::AimedFromTheSide},
                      ThreatCase{"RingsThrownRightOverhead", Threat::RingOverhead},
                      ThreatCase{"ABodyTooToughToShoot", Threat::ToughBodyOverhead},
                      ThreatCase{"AVolleyAcrossTheView", Threat::Volley}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- whole rooms, as the command line plays them -----------------------------------------------------

struct LevelRun : gametest::GameFixture {
    struct Result {
        std::string touches;  // every event, in the input script's words
        double health = 0, lowest = 100, score = 0, candies = 0;
        long long finishSeen = -1;
        bool winBox = false;
    };
    Result run(std::uint64_t seed, int frames, const std::string& room = "rLevel11",
               Autoplay::Weighing weighing = Autoplay::Weighing::Cut) {
        launch(room, engine::OsKind::Desktop, 480, 720, seed);
        for (int i = 0; i < 10 && world->roomName() != room; ++i) world->step();
        EXPECT_EQ(world->roomName(), room);
        Autoplay bot(*world, Autoplay::Hand::Finger, weighing);
        Result r;
        const engine::KindId winBox = engine::Kinds::registry().find("oWinBox");
        for (int f = 0; f < frames; ++f) {
            const long long next = world->frame() + 1;
            const auto events = bot.eventsFor(next);
            for (const auto& e : events) r.touches += headless::formatEvent(next, e) + "\n";
            world->step(events);
            r.lowest = std::min(r.lowest, g().playerHealth);
            if (r.finishSeen < 0 && g().expression.name == "sFaceCheer") r.finishSeen = world->roomFrame();
        }
        for (const engine::Instance* i : world->allInstances()) r.winBox |= i->kind() == winBox;
        r.health = g().playerHealth;
        r.score = g().levelScore[1];
        r.candies = g().tempCandies;
        return r;
    }
};

TEST_F(LevelRun, TheBotFliesLevel11ToTheFinishKillingMonstersOnTheWay) {
    const Result r = run(7, 2600);
    EXPECT_GT(r.finishSeen, 0) << "the finish line came into view";
    EXPECT_TRUE(r.winBox);
    EXPECT_GT(r.health, 0);
    // Most of the level's monsters fell to the ship's fire, each dropping a candy it fetched.
    EXPECT_GE(r.score, 10 * 50);
    EXPECT_GE(r.candies, 8);
}

// Flames that go out and light again in place and studs that slam across from rest strike without
// warning; the bot keeps clear of where they have struck and gets past the corners of boxes.
TEST_F(LevelRun, TheBotFliesTheRoomOfEveryTrapToTheFinishUnhurt) {
    const Result r = run(3, 1800, "rTestTraps");
    EXPECT_GT(r.finishSeen, 0) << "the finish line came into view";
    EXPECT_EQ(r.lowest, 100);
}

// The bot passes over the places that plainly lose before weighing them in full; weighing every
// one of them must come to the same touches, frame for frame, in monster levels, a long level of
// hazards, a boss fight and the room of traps.
TEST_F(LevelRun, CuttingPlacesShortNeverChangesTheTouches) {
    const struct {
        const char* room;
        std::uint64_t seed;
        int frames;
    } cases[] = {{"rLevel11", 5, 1500}, {"rLevel33", 2, 1500}, {"rBoss1", 4, 1500}, {"rTestTraps", 6, 1200}};
    for (const auto& c : cases) {
        const Result cut = run(c.seed, c.frames, c.room, Autoplay::Weighing::Cut);
        const Result full = run(c.seed, c.frames, c.room, Autoplay::Weighing::Full);
        EXPECT_FALSE(cut.touches.empty()) << c.room;
        if (cut.touches == full.touches) continue;
        // The first touch that differs, rather than two whole runs.
        const auto at = std::mismatch(cut.touches.begin(), cut.touches.end(), full.touches.begin(), full.touches.end());
        auto lineOf = [](const std::string& text, std::string::const_iterator i) {
            const auto from = text.rfind('\n', static_cast<std::size_t>(i - text.begin()));
            const auto start = from == std::string::npos ? 0 : from + 1;
            return text.substr(start, text.find('\n', start) - start);
        };
        ADD_FAILURE() << c.room << ": cut short \"" << lineOf(cut.touches, at.first) << "\", weighed in full \""
                      << lineOf(full.touches, at.second) << "\"";
    }
}

TEST_F(LevelRun, TheSameWorldGetsTheSameTouches) {
    const Result a = run(11, 900);
    const Result b = run(11, 900);
    EXPECT_FALSE(a.touches.empty());
    EXPECT_EQ(a.touches, b.touches);
    EXPECT_EQ(a.score, b.score);
}

}  // namespace
