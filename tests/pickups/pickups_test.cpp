// Candies, the star and the health pickup as the ship meets them, the flash they leave, and the two
// heads-up bars as the draw list shows them.
#include <cmath>
#include <string>

#include "level/surface.h"
#include "pickups/candies.h"
#include "pickups/hud.h"
#include "tests/pickups/standing_ship.h"

namespace {

using playtest::LevelRoom;

struct Pickups : pickuptest::StandingShipFixture {
    engine::Instance* make(const std::string& kind, double x, double y) { return world->create(kind, x, y); }
};

// ---- the pull ---------------------------------------------------------------------------------

struct PullCase {
    const char* kind;
    double value;       // what taking it adds to the candy count
    const char* sound;  // what taking it sounds like ("" for nothing)
};

class Pull : public Pickups, public ::testing::WithParamInterface<PullCase> {};

TEST_P(Pull, StartsAtEightAndGainsOneEachFrameOfOverlapUntilTheShipTakesIt) {
    const auto& c = GetParam();
    auto* s = standingShip();
    // Inside the collector's reach to the ship's right, clear of the ship itself.
    auto* p = static_cast<kestrava::PulledPickup*>(make(c.kind, s->x + 180, s->y));
    const auto handle = p->handle();
    EXPECT_EQ(p->spd, 8);
    EXPECT_EQ(p->speed(), 0);

    int frames = 0;
    while (world->get(handle) && frames < 30) {
        steps(1);
        ++frames;
        if (!world->get(handle)) break;
        EXPECT_EQ(p->speed(), 8 + frames - 1) << "frame " << frames;
        EXPECT_EQ(p->spd, 8 + frames) << "frame " << frames;
        EXPECT_NEAR(p->direction(), 180, 1e-9);
    }
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 30);
    EXPECT_EQ(g().tempCandies, c.value);
    EXPECT_EQ(audio.timesPlayed("sndCandyPickup") + audio.timesPlayed("sndCandySpecialPickup"), c.sound[0] ? 1 : 0);
    if (c.sound[0]) {
        EXPECT_EQ(audio.timesPlayed(c.sound), 1);
    }
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), c.sound[0] ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(CandiesAndStar, Pull,
                         ::testing::Values(PullCase{"oCandy1", 1, "sndCandyPickup"},
                                           PullCase{"oCandy2", 40, "sndCandySpecialPickup"},
                                           PullCase{"oCandy3", 40, "sndCandySpecialPickup"},
                                           PullCase{"oStar", 0, ""}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(Pickups, ACandyThatLeavesTheReachKeepsItsLastSpeedAndMayFlyOffUntaken) {
    auto* s = standingShip();
    auto* candy = static_cast<kestrava::oCandy1*>(make("oCandy1", s->x + 180, s->y));
    const auto handle = candy->handle();
    steps(3);
    ASSERT_EQ(candy->speed(), 10);
    // The ship darts to the far side; its collector follows at the end of the frame, and from then
    // on the candy, flying left, is out of its reach.
    s->x = 1027;
    steps(1);
    const double speed = candy->speed(), spd = candy->spd, x0 = candy->x;
    steps(20);
    EXPECT_EQ(candy->speed(), speed);
    EXPECT_EQ(candy->spd, spd);
    EXPECT_NEAR(candy->direction(), 180, 1e-9);
    EXPECT_NEAR(candy->x, x0 - 20 * speed, 1e-9);
    // Far outside the room it can never come back, and is gone.
    ASSERT_TRUE(stepUntil([&] { return world->get(handle) == nullptr; }, 200));
    EXPECT_EQ(g().tempCandies, 0);
    EXPECT_EQ(audio.timesPlayed("sndCandyPickup"), 0);
}

struct LostCase {
    const char* name;
    double x, belowTop;  // where the candy stands: room x, and y from the view's top edge
    double vspeed;
    double viewTop;      // where the view is when it appears
    bool kept;
};

class LostCandies : public Pickups, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostCandies, GoOnlyOnceTheyCanNeverBeReachedAgain) {
    const auto& c = GetParam();
    play();  // the view climbs at its normal 6 px per frame
    stepTo(160);
    view().y = c.viewTop;
    auto* candy = make("oCandy1", c.x, c.viewTop + c.belowTop);
    candy->setVspeed(c.vspeed);
    const auto handle = candy->handle();
    steps(2);
    EXPECT_EQ(world->get(handle) != nullptr, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LostCandies,
    ::testing::Values(LostCase{"FarBelowTheView", 500, 1440 + 400, 0, 7000, false},
                      LostCase{"JustBelowTheView", 500, 1440 + 200, 0, 7000, true},
                      LostCase{"FarBeyondTheLeftSide", -400, 700, 0, 7000, false},
                      LostCase{"AboveTheViewOutrunningIt", 500, -400, -10, 7000, false},
                      LostCase{"AboveTheViewThatCatchesUp", 500, -400, -3, 7000, true},
                      LostCase{"AboveTheRoomInTheLeavingView", 500, 200, 0, -2000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- taking candies ---------------------------------------------------------------------------

struct CandyCase {
    const char* kind;
    double value;
    const char* sound;
    double rotSpd;
};

class Candies : public Pickups, public ::testing::WithParamInterface<CandyCase> {};

TEST_P(Candies, SpinAndGiveTheirValueWithTheirSoundWhenTakenInsideTheCollector) {
    const auto& c = GetParam();
    auto* s = standingShip();
    g().tempCandies = 5;
    // One far from the ship only spins; one on the ship is inside the collector too, and is taken
    // in the same frame.
    auto* far = static_cast<kestrava::Candy*>(make(c.kind, 300, view().y + 200));
    far->imageAngle = 358;
    make(c.kind, s->x, s->y);
    steps(1);
    EXPECT_EQ(g().tempCandies, 5 + c.value);
    EXPECT_EQ(audio.timesPlayed(c.sound), 1);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 1);
    EXPECT_EQ(world->count(engine::Kinds::registry().find(c.kind)), 1);  // the far one
    EXPECT_EQ(far->rotSpd, c.rotSpd);
    steps(1);
    EXPECT_EQ(far->imageAngle, c.rotSpd == 0 ? 358 : 0);  // 360 comes round to 0
    steps(1);
    EXPECT_EQ(far->imageAngle, c.rotSpd == 0 ? 358 : 1);
}

INSTANTIATE_TEST_SUITE_P(ThreeCandies, Candies,
                         ::testing::Values(CandyCase{"oCandy1", 1, "sndCandyPickup", 1},
                                           CandyCase{"oCandy2", 40, "sndCandySpecialPickup", 0},
                                           CandyCase{"oCandy3", 40, "sndCandySpecialPickup", 1}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(Pickups, TheFlashPlaysAtHalfSpeedAndIsGoneAfterItsLastFrame) {
    standingShip();
    auto* flash = make("oPickupAnim", 500, view().y + 500);
    const auto handle = flash->handle();
    const int frames = world->sprites().info(flash->sprite).frames;
    steps(2 * frames - 1);
    ASSERT_NE(world->get(handle), nullptr);
    EXPECT_EQ(std::floor(flash->imageIndex), frames - 1);
    steps(1);
    EXPECT_EQ(world->get(handle), nullptr);
}

// ---- health -----------------------------------------------------------------------------------

struct HealCase {
    double before, after;
};

class Heal : public Pickups, public ::testing::WithParamInterface<HealCase> {};

TEST_P(Heal, AddsAQuarterAndNeverGoesAboveFull) {
    auto* s = standingShip();
    g().playerHealth = GetParam().before;
    make("oPickupHealth", s->x, s->y - 40);
    steps(1);
    EXPECT_EQ(g().playerHealth, GetParam().after);
    EXPECT_EQ(audio.timesPlayed("sndHealthPickup"), 1);
    EXPECT_EQ(world->count<kestrava::oPickupHealth>(), 0);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Amounts, Heal, ::testing::Values(HealCase{90, 100}, HealCase{40, 65}, HealCase{100, 100}));

// ---- the bars ---------------------------------------------------------------------------------

const engine::DrawCommand* find(const engine::DrawList& list, engine::DrawCommand::Type type, engine::SpriteId s) {
    for (const auto& c : list.commands)
        if (c.type == type && c.sprite == s) return &c;
    return nullptr;
}

struct BarCase {
    double health;
    double filled;  // px of the full bar shown; 0 for no filled part at all
};

class HealthBar : public Pickups, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBar, ShowsTheFilledShareOverTheEmptyBarAfterAllOrdinaryDrawing) {
    standingShip();
    g().playerHealth = GetParam().health;
    engine::DrawList list;
    world->draw(list);
    const auto* bar = world->first<kestrava::oHealth>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->x, view().x + 30);
    EXPECT_EQ(bar->y, view().y + 30);
    using Type = engine::DrawCommand::Type;
    const auto* empty = find(list, Type::Sprite, world->spriteId("sHealth"));
    const auto* ship = find(list, Type::Sprite, world->spriteId("sPlayer1"));
    ASSERT_TRUE(empty && ship);
    EXPECT_EQ(empty->x, bar->x);
    EXPECT_EQ(empty->y, bar->y);
    EXPECT_GT(empty, ship);
    // The filled part is the bar's fill from its left end; health just lost (all of it in this
    // frame) is the same fill with a white veil drawn over it, which this is not.
    const engine::DrawCommand* fill = nullptr;
    const auto& cs = list.commands;
    for (std::size_t i = 0; i < cs.size(); ++i)
        if (cs[i].type == Type::SpritePart && cs[i].sprite == world->spriteId("sHealthBarFull") && cs[i].partLeft == 0 &&
            (i + 1 == cs.size() || cs[i + 1].type != Type::Rect))
            fill = &cs[i];
    if (GetParam().filled == 0) {
        EXPECT_EQ(fill, nullptr);
        return;
    }
    ASSERT_TRUE(fill);
    EXPECT_GT(fill, empty);
    EXPECT_EQ(fill->partLeft, 0);
    EXPECT_EQ(fill->partTop, 0);
    EXPECT_DOUBLE_EQ(fill->partWidth, GetParam().filled);
    EXPECT_EQ(fill->partHeight, 21);
    EXPECT_EQ(fill->x, bar->x + 93);
    EXPECT_EQ(fill->y, bar->y + 42);
}

INSTANTIATE_TEST_SUITE_P(Health, HealthBar, ::testing::Values(BarCase{0, 0}, BarCase{100, 268}, BarCase{50, 134}));

TEST_F(Pickups, TheCandyBarRidesUnderTheHealthBarAndCountsThisAttemptsCandies) {
    LevelRoom r;
    r.extra.push_back({"oSurfaceResize", 64, 8928, {}, 20});
    play(r, still);
    EXPECT_EQ(g().tempCandies, 0);
    g().tempCandies = 41;
    steps(1);
    const auto* health = world->first<kestrava::oHealth>();
    const auto* bar = world->first<kestrava::oCandyBar>();
    ASSERT_TRUE(health && bar);
    EXPECT_EQ(bar->x, health->x + 192);
    EXPECT_EQ(bar->y, health->y + 128);

    engine::DrawList list;
    world->draw(list);
    const auto* picture = find(list, engine::DrawCommand::Type::Sprite, world->spriteId("sCandyBar"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->x, bar->x);
    const engine::DrawCommand* count = nullptr;
    for (const auto& c : list.commands)
        if (c.type == engine::DrawCommand::Type::Text && c.owner == bar->serial()) count = &c;
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text, "41");
    EXPECT_EQ(count->font, "font3Candy");
    EXPECT_EQ(count->colour, engine::kBlack);
    EXPECT_EQ(count->x, bar->x - 15);
    EXPECT_EQ(count->y, bar->y - 30);
    EXPECT_GT(count, picture);

    // A restart counts again from 0.
    world->restartRoom();
    steps(1);
    EXPECT_EQ(g().tempCandies, 0);
}

}  // namespace
