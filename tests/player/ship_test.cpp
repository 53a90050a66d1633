// The ship: its entry, drag control and limits, faces, characters, companions, the end of a bullet
// pickup and the loss.
#include "core/shared_kinds.h"
#include "enemies/shots.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::Globals;
using kestrava::oPlayer;
using playtest::LevelRoom;
using playtest::PlayFixture;

using ShipTest = PlayFixture;

// An enemy body that stays put when it rams the ship, so that the touch can last.
struct oSturdyBody : kestrava::oEnemyL1 {
    KIND(oSturdyBody, kestrava::oEnemyL1)
public:
    void onRam(oPlayer&) override {}
};

TEST_F(ShipTest, EntersFromBelowFiresFromFrame90AndTravelsWithTheViewFrom150) {
    play();
    oPlayer* s = ship();
    EXPECT_EQ(s->y, 9984 + 640);
    EXPECT_EQ(s->vspeed(), -16);
    EXPECT_EQ(s->gravity, 0.1);

    // Created below the allowed area, it starts from its bottom edge.
    steps(1);
    EXPECT_DOUBLE_EQ(s->y, view().y + 1440 - 105 - 15.9);

    stepTo(89);
    EXPECT_EQ(s->canPlayerShoot, 0);
    EXPECT_FALSE(world->get(s->shadow())->visible);
    EXPECT_TRUE(newBullets().empty());
    EXPECT_LT(s->y - view().y, 1335 - 300);  // well on its way up

    stepTo(90);
    EXPECT_EQ(s->canPlayerShoot, 1);
    EXPECT_TRUE(world->get(s->shadow())->visible);
    EXPECT_TRUE(newBullets().empty());
    stepTo(91);  // the fire loop, set to 1 frame at 90, falls due
    EXPECT_EQ(newBullets().size(), 1u);

    stepTo(149);
    EXPECT_EQ(s->gravity, 0.1);
    stepTo(150);
    EXPECT_EQ(s->gravity, 0);
    EXPECT_EQ(s->vspeed(), -6);
    EXPECT_EQ(s->canDrag, 1);
    const double onScreen = s->y - view().y;
    steps(100);
    EXPECT_DOUBLE_EQ(s->y - view().y, onScreen);
}

// A view that neither climbs nor follows, so positions read straight off the finger.
LevelRoom stillRoom() { return LevelRoom{}; }
void still(Globals& s) {
    s.viewMovement = 0;
    s.viewCanMove = 0;
}

TEST_F(ShipTest, ATouchAnywhereGrabsTheShipWhereItLies) {
    play(stillRoom(), still);
    stepTo(160);
    oPlayer* s = ship();
    const double sx = s->x, sy = s->y;

    // Display pixels are half room pixels here (480 x 720 showing 960 x 1440).
    steps(1, {press(40, 650)});
    EXPECT_EQ(s->dragged, 1);
    EXPECT_EQ(s->xpart, 96 + 80 - sx);
    EXPECT_EQ(s->ypart, 8800 + 1300 - sy);
    EXPECT_EQ(s->x, sx);
    EXPECT_EQ(s->y, sy);

    steps(1, {move(70, 610)});
    EXPECT_EQ(s->x, sx + 60);
    EXPECT_EQ(s->y, sy - 80);

    steps(1, {release(70, 610)});
    EXPECT_EQ(s->dragged, 0);
    steps(3, {move(200, 200)});
    EXPECT_EQ(s->x, sx + 60);
    EXPECT_EQ(s->y, sy - 80);
}

TEST_F(ShipTest, AHeldShipFollowsTheFingerWhileTheViewClimbsAndFollows) {
    play();
    stepTo(160);
    oPlayer* s = ship();
    const engine::Vec2 before = view().roomToDisplay(s->x, s->y);
    steps(1, {press(240, 360)});
    steps(1, {move(300, 300)});
    steps(30);
    // Still held: the ship keeps its place under the finger, and the view has kept climbing.
    const engine::Vec2 after = view().roomToDisplay(s->x, s->y);
    EXPECT_NEAR(after.x - before.x, 60, 1);
    EXPECT_NEAR(after.y - before.y, -60, 1e-9);
    EXPECT_EQ(view().x, std::floor(s->x / 6));
    EXPECT_EQ(view().y, 8800 - 6 * 192);
}

struct LimitCase {
    const char* name;
    double toX, toY;  // where the finger goes, display pixels
    double clampPos;
    double x, fromTop;  // where the ship stops: room x, and y below the view's top
};

class ShipLimits : public PlayFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ShipLimits, DraggingStopsAtTheLimits) {
    const auto& c = GetParam();
    play(stillRoom(), still);
    stepTo(160);
    oPlayer* s = ship();
    s->clampPos = c.clampPos;
    const engine::Vec2 at = view().roomToDisplay(s->x, s->y);
    steps(1, {press(at.x, at.y)});
    steps(2, {move(c.toX, c.toY)});
    EXPECT_EQ(s->x, c.x);
    EXPECT_EQ(s->y - view().y, c.fromTop);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ShipLimits,
    ::testing::Values(LimitCase{"left", -500, 500, 0, 125, 1000}, LimitCase{"right", 2000, 500, 0, 1027, 1000},
                      LimitCase{"top", 240, -900, 0, 576, 105}, LimitCase{"bottom", 240, 2000, 0, 576, 1335},
                      LimitCase{"topWhenLeaving", 240, -900, 800, 576, -695},
                      LimitCase{"corner", -500, 2000, 0, 125, 1335}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, LimitsHoldWithoutATouchToo) {
    play(stillRoom(), still);
    stepTo(160);
    ship()->x = 3000;
    ship()->y = view().y - 400;
    steps(1);
    EXPECT_EQ(ship()->x, 1027);
    EXPECT_EQ(ship()->y, view().y + 105);
}

template <typename Hurting>
void hurtFaceLastsSixtyFramesAfterTheLastTouch(PlayFixture& f) {
    f.play();
    f.stepTo(160);
    oPlayer* s = f.ship();
    EXPECT_EQ(f.g().expression.name, "sFaceNormal");
    auto& foe = f.world->create<Hurting>(s->x, s->y);
    foe.sprite = f.world->spriteId("sPlayerBullet1");  // a body to touch with
    // Five frames of touching, then the foe is gone from the ship.
    for (int i = 0; i < 5; ++i) {
        foe.x = s->x;
        foe.y = s->y;
        f.steps(1);
        EXPECT_EQ(f.g().expression.name, "sFaceHurt");
    }
    foe.x = -5000;
    f.steps(59);
    EXPECT_EQ(f.g().expression.name, "sFaceHurt");
    f.steps(1);
    EXPECT_EQ(f.g().expression.name, "sFaceNormal");
}

TEST_F(ShipTest, HurtFaceFromAnEnemyBody) { hurtFaceLastsSixtyFramesAfterTheLastTouch<oSturdyBody>(*this); }
TEST_F(ShipTest, HurtFaceFromAnEnemyShot) { hurtFaceLastsSixtyFramesAfterTheLastTouch<kestrava::oShooterBullet>(*this); }

TEST_F(ShipTest, TheFaceIsDrawnOverTheShipAndTheCheerStays) {
    play();
    stepTo(160);
    oPlayer* s = ship();
    auto faceAt = [&](const char* face) {
        engine::DrawList list;
        world->draw(list);
        for (const auto& c : list.commands)
            if (c.type == engine::DrawCommand::Type::Sprite && c.sprite == world->spriteId(face))
                return c.x == s->x + 2 && c.y == s->y - 72;
        return false;
    };
    EXPECT_TRUE(faceAt("sFaceNormal"));

    s->timer[oPlayer::kCheerFace] = 1;
    steps(1);
    EXPECT_EQ(g().expression.name, "sFaceCheer");
    EXPECT_TRUE(faceAt("sFaceCheer"));
    // A hit shows for the frame it lands in; the cheer comes back at once and stays.
    auto& shot = world->create<kestrava::oShooterBullet>(s->x, s->y);
    shot.sprite = world->spriteId("sPlayerBullet1");
    steps(1);
    EXPECT_EQ(g().expression.name, "sFaceHurt");
    shot.destroy();
    steps(1);
    EXPECT_EQ(g().expression.name, "sFaceCheer");
    steps(200);
    EXPECT_EQ(g().expression.name, "sFaceCheer");
}

struct CharacterCase {
    double playerType;
    const char* picture;
    double bullet3Angle;  // what the ship leaves it at (it starts at 40 here)
};

class ShipCharacter : public PlayFixture, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(ShipCharacter, PlayerTypeChoosesOnlyThePicture) {
    const auto& c = GetParam();
    play({}, [&](Globals& s) {
        s.playerType = c.playerType;
        s.bullet3Angle = 40;
        s.playerBulStrength = 2.75;
    });
    EXPECT_EQ(world->sprites().info(ship()->sprite).name, c.picture);
    EXPECT_EQ(g().bullet3Angle, c.bullet3Angle);
    EXPECT_EQ(ship()->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
    EXPECT_EQ(g().dirVar, 1);
}

INSTANTIATE_TEST_SUITE_P(Characters, ShipCharacter,
                         ::testing::Values(CharacterCase{1, "sPlayer1", 40}, CharacterCase{2, "sPlayer2", 40},
                                           CharacterCase{3, "sPlayer3", 75}, CharacterCase{6, "sPlayer6", 40},
                                           CharacterCase{7, "sPlayer1", 40}, CharacterCase{0, "sPlayer1", 40},
                                           CharacterCase{2.5, "sPlayer1", 40}, CharacterCase{-4, "sPlayer1", 40}));

TEST_F(ShipTest, CompanionsFollowAfterTheShipHasMoved) {
    play();
    stepTo(120);
    const oPlayer* s = ship();
    const auto* flame = world->get(s->flame());
    const auto* collector = world->get(s->collector());
    const auto* shadow = world->get(s->shadow());
    ASSERT_TRUE(flame && collector && shadow);
    EXPECT_EQ(flame->x, s->x);
    EXPECT_EQ(flame->y, s->y + 146);
    EXPECT_EQ(flame->depth, -1);
    EXPECT_DOUBLE_EQ(flame->imageSpeed, 1.0 / 3);
    EXPECT_EQ(collector->x, s->x);
    EXPECT_EQ(collector->y, s->y);
    EXPECT_EQ(collector->imageXscale, 1.5);
    EXPECT_EQ(collector->shape().bounds().right - collector->shape().bounds().left, 280 * 1.5);
    EXPECT_DOUBLE_EQ(shadow->x, s->x - (s->x - 576) / 8);
    EXPECT_DOUBLE_EQ(shadow->y, s->y - (s->y - view().y - 864) / 8);
}

TEST_F(ShipTest, APickupEndingGivesBackPatternOneAndNothingElse) {
    play();
    stepTo(200);
    oPlayer* s = ship();
    s->bulletType = 5;
    g().playerBulStrength = 2;
    s->clampPos = 800;
    s->canDrag = 0;
    s->setVspeed(-18);
    s->timer[oPlayer::kPickupEnd] = 3;
    steps(2);
    EXPECT_EQ(s->bulletType, 5);
    steps(1);
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
    EXPECT_EQ(s->vspeed(), -18);
    EXPECT_EQ(s->clampPos, 800);
    EXPECT_EQ(s->canDrag, 0);
}

TEST_F(ShipTest, TheLossBlowsTheShipUpAndStopsTheView) {
    play();
    stepTo(200);
    oPlayer* s = ship();
    const engine::Handle flame = s->flame();
    s->timer[oPlayer::kLoss] = 1;
    const double x = s->x, y = s->y;
    const engine::Vec2 flameAt{world->get(flame)->x, world->get(flame)->y};
    steps(1);
    EXPECT_EQ(ship(), nullptr);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(world->background(0).vspeed, 0);
    auto* blast = world->first<kestrava::oHeroBlast>();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->x, x);
    EXPECT_EQ(blast->y, y);
    EXPECT_EQ(blast->imageXscale, 2);
    // The companions stay where they were last put.
    steps(5);
    EXPECT_EQ(world->get(flame)->x, flameAt.x);
    EXPECT_EQ(world->get(flame)->y, flameAt.y);
    // Ten pictures at a third of a picture a frame: about 30 frames.
    steps(23);
    EXPECT_NE(world->first<kestrava::oHeroBlast>(), nullptr);
    steps(2);
    EXPECT_EQ(world->first<kestrava::oHeroBlast>(), nullptr);
}

}  // namespace
