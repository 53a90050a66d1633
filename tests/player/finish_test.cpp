// The finish: the line coming into view at the top, the cheer, the ship flying out, the win box 120
// frames later, the enemy shots cleared meanwhile, and the ship's end far above the view.
#include "enemies/shots.h"
#include "core/shared_kinds.h"
#include "player/finish.h"
#include "results/boxes.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::oPlayer;
using playtest::LevelRoom;
using playtest::PlayFixture;

using FinishTest = PlayFixture;

// The finish line near the top of a first-position level, as the level rooms have it: it comes into
// view after some 1350 frames.
LevelRoom level() { return LevelRoom{}; }

TEST_F(FinishTest, TheFinishLineSetsDownItsInvisibleTwin) {
    play(level());
    const auto* line = world->first<kestrava::oFinish>();
    const auto* fin = world->first<kestrava::oFin>();
    ASSERT_TRUE(line && fin);
    EXPECT_TRUE(line->visible);
    EXPECT_FALSE(fin->visible);
    EXPECT_EQ(fin->x, line->x);
    EXPECT_EQ(fin->y, line->y);
}

TEST_F(FinishTest, CheerLeaveAndWinBoxAtTheirFrames) {
    play(level());
    ASSERT_TRUE(stepUntil([&] { return !world->exists<kestrava::oCollider>(); }, 1500));
    const long long seen = frame();
    // The view-top collider (view top - 64 .. view top) has reached the line's lower edge.
    EXPECT_LE(view().y - 64, 600 + 32);
    EXPECT_GT(view().y + 6 - 64, 600 + 32);
    oPlayer* s = ship();
    const auto* fin = world->first<kestrava::oFin>();
    EXPECT_EQ(fin->timer[kestrava::oFin::kSendOut], 20);
    EXPECT_EQ(fin->timer[kestrava::oFin::kWinBox], 120);

    steps(1);
    EXPECT_EQ(g().expression.name, "sFaceCheer");

    // Enemy shots are cleared every frame from now on.
    world->create<kestrava::oShooterBullet>(s->x, s->y - 500);
    steps(1);
    EXPECT_EQ(world->count<kestrava::oShooterBullet>(), 0);

    stepTo(seen + 19);
    EXPECT_EQ(s->canDrag, 1);
    EXPECT_EQ(s->vspeed(), -6);
    EXPECT_EQ(audio.timesPlayed("sndHeroShout"), 0);
    stepTo(seen + 20);
    EXPECT_EQ(s->clampPos, 800);
    EXPECT_EQ(s->canDrag, 0);
    EXPECT_EQ(s->canPlayerShoot, 0);
    EXPECT_EQ(s->vspeed(), -18);
    EXPECT_EQ(s->timer[oPlayer::kLeave], 600);
    EXPECT_EQ(audio.timesPlayed("sndHeroShout"), 1);

    // A pickup that runs out now changes the pattern only.
    s->bulletType = 4;
    s->timer[oPlayer::kPickupEnd] = 5;
    // Out of control: a touch no longer moves it.
    steps(1, {press(240, 360)});
    steps(1, {move(100, 700)});
    EXPECT_EQ(s->dragged, 0);

    stepTo(seen + 119);
    EXPECT_EQ(world->count<kestrava::oWinBox>(), 0);
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(s->vspeed(), -18);
    const double left = view().x, top = view().y;
    steps(1);
    ASSERT_EQ(world->count<kestrava::oWinBox>(), 1);
    // Where it was made; it rises into view by itself from there.
    EXPECT_EQ(world->first<kestrava::oWinBox>()->xstart, left - 50);
    EXPECT_EQ(world->first<kestrava::oWinBox>()->ystart, top + 1728 + 17304);
    ASSERT_EQ(world->count<kestrava::oWinStarsGenerator>(), 1);
    EXPECT_EQ(world->first<kestrava::oWinStarsGenerator>()->xstart, left);
    EXPECT_EQ(world->first<kestrava::oWinStarsGenerator>()->ystart, top);

    // It climbs 12 pixels a frame faster than the view, up to 695 above its top edge.
    const double climbFrom = s->y - view().y;
    steps(10);
    EXPECT_EQ(s->y - view().y, climbFrom - 120);
    stepTo(seen + 300);
    EXPECT_LE(s->y - view().y, -695);
    EXPECT_GE(s->y - view().y, -695 - 18);

    // 600 frames after leaving: gone in a blast, the view stopped and the ground running on.
    stepTo(seen + 619);
    ASSERT_NE(ship(), nullptr);
    stepTo(seen + 620);
    EXPECT_EQ(ship(), nullptr);
    EXPECT_NE(world->first<kestrava::oHeroBlast>(), nullptr);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(world->background(0).vspeed, 5);
    EXPECT_EQ(g().expression.name, "sFaceCheer");
    const double stopped = view().y;
    steps(10);
    EXPECT_EQ(view().y, stopped);
    EXPECT_EQ(world->count<kestrava::oWinBox>(), 1);
}

TEST_F(FinishTest, ShotsLiveOnUntilTheLineIsInView) {
    play(level());
    stepTo(100);
    world->create<kestrava::oShooterBullet>(576, view().y + 200);
    steps(20);
    EXPECT_EQ(world->count<kestrava::oShooterBullet>(), 1);
}

}  // namespace
