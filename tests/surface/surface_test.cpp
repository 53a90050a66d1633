// The level surface objects: the run reset, the screen shake, the way bar and its pointer, the
// upper background layers, the stop marker, the texture releaser, and the level rooms holding the
// right surface object in the right place of their creation order.
#include <algorithm>
#include <cmath>

#include "core/rooms.h"
#include "level/surface.h"
#include "pickups/hud.h"
#include "player/finish.h"
#include "scenery/clouds.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::Globals;
using kestrava::oSurfaceResize;
using playtest::LevelRoom;
using playtest::PlayFixture;

// The default id 20 is the one withSurface's surface object takes, so tests that place more
// instances in the same room pass 21, 22 and 23 themselves.
engine::PlacedInstance placed(std::string kind, double x, double y, int id = 20) {
    return {std::move(kind), x, y, {}, id};
}

// The boss surface comes with a boss controller and a room without a finish line; the ordinary
// surface keeps whatever LevelRoom sets up by default. Tests can add to the returned room's extra
// list before they play it.
LevelRoom withSurface(const std::string& surface = "oSurfaceResize") {
    LevelRoom r;
    if (surface == "oSurfaceResizeBoss") {
        r.controller = "oLevelBoss1";
        r.finishY.reset();
    }
    r.extra.push_back(placed(surface, 64, 8928));
    return r;
}

// Gives the room its ground and the two upper layers, all standing still.
void addLayers(engine::World& w) {
    // With each layer at 0, a speed that a test reads afterwards was set after this call and is
    // not left over from the room.
    for (int i = 0; i < 3; ++i) w.background(i).vspeed = 0;
}

// Gives the first command that draws the picture, or null when none does. The pointer leads into
// list.commands, so the list has to outlive it, and two results from one list can be compared to
// tell which was drawn first.
const engine::DrawCommand* findSprite(const engine::DrawList& list, engine::World& w, std::string_view picture) {
    const engine::SpriteId s = w.spriteId(picture);
    for (const auto& c : list.commands)
        if (c.sprite == s && (c.type == engine::DrawCommand::Type::Sprite || c.type == engine::DrawCommand::Type::SpritePart))
            return &c;
    return nullptr;
}

// ---- the run reset --------------------------------------------------------------------------

class SurfaceStart : public PlayFixture, public ::testing::WithParamInterface<const char*> {};

// The state is dirtied before the room starts, so the zeros found afterwards show a reset and not
// merely fresh globals.
TEST_P(SurfaceStart, ResetsTheRunMakesTheCandyBarAndSilencesTheRoom) {
    const std::string surface = GetParam();
    audio.playNamed("sndUIBg", true);  // the menu music, still playing as the level begins
    play(withSurface(surface), [](Globals& g) {
        // Both scores are filled because the surface decides which level is played; currentLevel
        // then picks the one that must have been cleared.
        g.levelScore[1] = g.levelScore[5] = 1234;
        g.tempCandies = 77;
    });
    const int level = static_cast<int>(g().currentLevel);
    // The level is used as an index into levelScore just below, so any other value stops the test
    // here.
    ASSERT_TRUE(level == 1 || level == 5);
    EXPECT_EQ(g().levelScore[static_cast<std::size_t>(level)], 0);
    EXPECT_EQ(g().tempCandies, 0);
    EXPECT_EQ(world->count<kestrava::oCandyBar>(), 1);
    EXPECT_FALSE(audio.isPlaying("sndUIBg"));
    if (surface == "oSurfaceResize") {
        EXPECT_EQ(world->count<kestrava::oCloudSpawn>(), 1);
    } else {
        // The boss surface makes no cloud spawner and sets the upper layers' speed in its place.
        EXPECT_EQ(world->count<kestrava::oCloudSpawn>(), 0);
        EXPECT_EQ(g().BG2speed, -2);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSurfaces, SurfaceStart, ::testing::Values("oSurfaceResize", "oSurfaceResizeBoss"));

// ---- the screen shake -----------------------------------------------------------------------

class ScreenShake : public PlayFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenShake, ThirtySettlesOverThirtyFramesWithinTheTilt) {
    play(withSurface(GetParam()));
    steps(1);
    // The shake is set after one settled frame, so the loop sees its whole run: 30 before the
    // first step, 29 after it, 0 after the thirtieth.
    g().shake = 30;
    bool tilted = false;
    for (int k = 1; k <= 30; ++k) {
        // The tilt is held against the shake as it stood before the step. At 30 the angle lies
        // from -1.5 up to but not including 1.5, at 10 from -0.5 up to 0.5.
        const double s = g().shake;
        steps(1);
        EXPECT_EQ(g().shake, 30 - k);
        EXPECT_GE(view().angle, -0.05 * s) << "frame " << k;
        EXPECT_LT(view().angle, 0.05 * s) << "frame " << k;
        // One frame may happen to draw an angle of 0, so a tilt is asked of the run as a whole and
        // not of each frame.
        tilted = tilted || view().angle != 0;
    }
    EXPECT_TRUE(tilted);
    // The thirtieth step may still tilt the view, since it began with a shake of 1; the step after
    // it begins with 0 and has to level the view.
    steps(1);
    EXPECT_EQ(view().angle, 0);
    EXPECT_EQ(g().shake, 0);
}

TEST_P(ScreenShake, NoneOrBelowNoneLeavesTheViewUnrotated) {
    play(withSurface(GetParam()));
    steps(1);
    // Besides 0, a negative value must end at exactly 0 and not count further down; -0.5 covers a
    // fraction that lies less than one step below.
    for (double start : {0.0, -5.0, -0.5}) {
        view().angle = 0.7;  // a tilt left over from an earlier frame
        g().shake = start;
        steps(1);
        EXPECT_EQ(view().angle, 0) << "shake " << start;
        EXPECT_EQ(g().shake, 0) << "shake " << start;
    }
}

// For players sensitive to it, the settings keep the view still; the shake runs down all the same.
TEST_P(ScreenShake, FewerFlashesAndShakesKeepTheViewStill) {
    play(withSurface(GetParam()), [](Globals& g) { g.reduceFlashes = 1; });
    steps(1);
    g().shake = 30;
    // Thirty frames bring the shake from 30 to 0, and one more shows that the view stays level
    // afterwards.
    for (int k = 1; k <= 31; ++k) {
        steps(1);
        EXPECT_EQ(view().angle, 0) << "frame " << k;
    }
    EXPECT_EQ(g().shake, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSurfaces, ScreenShake, ::testing::Values("oSurfaceResize", "oSurfaceResizeBoss"));

// ---- the way bar ----------------------------------------------------------------------------

using WayBar = PlayFixture;

TEST_F(WayBar, ThePointerClimbsAsTheShipNearsTheFinishAndStopsOnceItHasPassed) {
    LevelRoom r = withSurface();
    r.finishY = 7600;  // comes into view after some 200 frames
    play(r);
    auto* surface = world->first<oSurfaceResize>();
    auto* finish = world->first<kestrava::oFinish>();
    ASSERT_TRUE(surface && finish);
    // The distance at the start is the full length that the pointer's way is measured against, so
    // it has to be taken between the ship and the finish as they are placed.
    EXPECT_DOUBLE_EQ(surface->initDistance, engine::pointDistance(ship()->x, ship()->y, finish->x, finish->y));
    EXPECT_EQ(surface->pointerOffset(), 363);

    double last = surface->pointerOffset();
    ASSERT_TRUE(stepUntil(
        [&] {
            const double now = surface->pointerOffset();
            // A smaller offset is higher on the screen, so the pointer may rest or climb but must
            // not slip back.
            EXPECT_LE(now, last);
            last = now;
            // The y axis points down and the ship climbs, so it has passed the line once its y is
            // the smaller one.
            return ship()->y < finish->y;
        },
        600));
    // Both bounds are strict: by the time the ship crosses the line the pointer has left its start
    // at 363 and has come to rest below 223.
    EXPECT_LT(last, 363);
    EXPECT_GT(last, 223);

    // Drawn after all ordinary drawing, at the view's left edge, wherever the view has got to.
    engine::DrawList list;
    world->draw(list);
    const auto* way = findSprite(list, *world, "sWay");
    const auto* pointer = findSprite(list, *world, "sPointer");
    const auto* line = findSprite(list, *world, "sFinish");
    ASSERT_TRUE(way && pointer && line);
    EXPECT_EQ(way->x, view().x + 50);
    EXPECT_EQ(way->y, view().y + 293);
    EXPECT_EQ(pointer->x, view().x + 50);
    EXPECT_EQ(pointer->y, view().y + last);
    // Both pointers lead into the same command vector, so the greater address is the later draw:
    // the pointer lies over the finish picture.
    EXPECT_GT(pointer, line);

    // Passed the line and climbing out: the pointer keeps its last place, also once the ship is gone.
    steps(10);
    EXPECT_EQ(surface->pointerOffset(), last);
    ASSERT_TRUE(stepUntil([&] { return ship() == nullptr; }, 700));
    EXPECT_EQ(surface->pointerOffset(), last);
}

// A few steps are run first, so that a bar which appeared only after the first frame would be
// found too.
TEST_F(WayBar, TheBossSurfaceDrawsNone) {
    play(withSurface("oSurfaceResizeBoss"));
    steps(3);
    engine::DrawList list;
    world->draw(list);
    EXPECT_EQ(findSprite(list, *world, "sWay"), nullptr);
    EXPECT_EQ(findSprite(list, *world, "sPointer"), nullptr);
}

// ---- the stop marker and the layers ---------------------------------------------------------

struct StopCase {
    // Used as the suffix of the generated test name, so it has to be made of letters and digits.
    const char* name;
    double cloudDrift;    // the first cloud's speed when the marker comes into view
    double cloudsAfter;   // every cloud's speed afterwards
};

class StopMarker : public PlayFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopMarker, StopsTheViewAndTheShipWhileTheGroundAndCloudsRunOn) {
    const auto& c = GetParam();
    LevelRoom r = withSurface();
    r.extra.push_back(placed("oCloud", 300, 8000, 21));
    r.extra.push_back(placed("oCloud", 800, 7000, 22));
    // Comes into view some 210 frames in, once the ship has flown in.
    r.extra.push_back(placed("oEmptyCollider", 0, 7400, 23));
    play(r);
    addLayers(*world);
    // Clouds start at 2, which makes the first case the untouched one. The next line changes the
    // first cloud alone, and the second keeps 2.
    world->forEach<kestrava::oCloud>([](kestrava::oCloud& cloud) { EXPECT_EQ(cloud.vspeed(), 2); });
    world->first<kestrava::oCloud>()->setVspeed(c.cloudDrift);

    // The marker's own disappearance is taken as the sign that it has come into view and acted.
    ASSERT_TRUE(stepUntil([&] { return !world->exists<kestrava::oEmptyCollider>(); }, 400));
    EXPECT_GT(frame(), 150);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(world->background(0).vspeed, 5);
    EXPECT_EQ(ship()->vspeed(), 0);
    // All clouds end at one speed, chosen by the first cloud: with the first at 2 both go to 6,
    // with the first at 6 both go to 7, although the second was still at 2.
    world->forEach<kestrava::oCloud>([&](kestrava::oCloud& cloud) { EXPECT_EQ(cloud.vspeed(), c.cloudsAfter); });

    const double top = view().y;
    steps(10);
    EXPECT_EQ(view().y, top);
    // The upper layers run at twice the ground's speed, here 2 * 5.
    EXPECT_EQ(world->background(1).vspeed, 10);
    EXPECT_EQ(world->background(2).vspeed, 10);
}

INSTANTIATE_TEST_SUITE_P(Clouds, StopMarker,
                         ::testing::Values(StopCase{"DriftingAtTwo", 2, 6}, StopCase{"DriftingFaster", 6, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopMarker, OnlyTheKeeperDrivesTheUpperLayersWhileABoxHoldsTheLevel) {
    LevelRoom r = withSurface();
    r.extra.push_back(placed("oBG2Control", 0, 0, 21));
    play(r);
    addLayers(*world);
    world->background(0).vspeed = 3;
    // Everything but the keeper is put to sleep, as when a box holds the level, so the 6 read
    // below (twice the ground's 3) can come from no other object.
    world->deactivateAll({engine::kindOf<kestrava::oBG2Control>()});
    steps(1);
    EXPECT_EQ(world->background(1).vspeed, 6);
    EXPECT_EQ(world->background(2).vspeed, 6);
}

TEST_F(StopMarker, TheBossSurfaceGivesTheUpperLayersItsOwnSpeed) {
    play(withSurface("oSurfaceResizeBoss"));
    addLayers(*world);
    steps(1);
    EXPECT_EQ(world->background(1).vspeed, -2);
    g().BG2speed = 1;
    steps(1);
    EXPECT_EQ(world->background(2).vspeed, 1);
    // The ground stays at the 0 given by addLayers: BG2speed reaches the two upper layers and not
    // this one.
    EXPECT_EQ(world->background(0).vspeed, 0);
}

// ---- the texture releaser -------------------------------------------------------------------

struct CountingTextures : engine::TextureCache {
    // Stands in for the real texture cache and counts the releases, so the test can tell one
    // release from two.
    int released = 0;
    void releaseAll() override { ++released; }
    void warm(engine::SpriteId) override {}
};

TEST(Flusher, ReleasesTheTexturesWhenItsRoomEndsAndRidesTheViewCorner) {
    kestrava::registerAllKinds();
    engine::RecordingAudio audio;
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    // The process id keeps test processes that run at the same time out of each other's storage
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kestrava-flusher-" + std::to_string(::getpid()));
    engine::IniFileStorage storage{folder};
    CountingTextures textures;
    const auto& data = gametest::gameData();
    engine::World w(data.sprites, data.paths, data.schedules, {&audio, &storage, &device, &textures});
    w.setState(std::make_unique<Globals>());
    engine::RoomDef a, b;
    a.name = "rA";
    // The view's corner is at (100, 200), and the releaser keeps 30 pixels inside it on both axes,
    // hence (130, 230) below although it was placed at (0, 0).
    a.view = {100, 200, 960, 1440, 0, 0, 480, 720, 0, true};
    a.instances = {placed("oFlusher", 0, 0, 1)};
    b.name = "rB";
    w.addRoom(a);
    w.addRoom(b);
    w.start("rA");
    w.step();
    const auto* f = w.first<kestrava::oFlusher>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->x, 130);
    EXPECT_EQ(f->y, 230);
    EXPECT_EQ(textures.released, 0);
    w.goTo("rB");
    // The room change is carried through by the step after goTo, and the first room's end must
    // release exactly once. The direct scrFlush call then adds the second.
    w.step();
    EXPECT_EQ(textures.released, 1);
    kestrava::scrFlush(w);
    EXPECT_EQ(textures.released, 2);
    std::filesystem::remove_all(folder);
}

// ---- the level rooms ------------------------------------------------------------------------

using LevelRooms = gametest::GameFixture;

TEST_F(LevelRooms, EachHoldsItsSurfaceObjectAfterTheControllerTheShipAndTheFinishLine) {
    launch();
    for (const auto& level : kestrava::levelRooms()) {
        const engine::RoomDef& room = world->room(std::string(level.room));
        // Gives an instance's index in the room's creation order, or -1 when the room holds none
        // of that kind.
        auto place = [&](std::string_view kind) {
            const auto it = std::find_if(room.instances.begin(), room.instances.end(),
                                         [&](const engine::PlacedInstance& p) { return p.kind == kind; });
            return it == room.instances.end() ? -1 : static_cast<int>(it - room.instances.begin());
        };
        const char* mine = level.boss ? "oSurfaceResizeBoss" : "oSurfaceResize";
        const char* other = level.boss ? "oSurfaceResize" : "oSurfaceResizeBoss";
        SCOPED_TRACE(std::string(level.room));
        const int surface = place(mine);
        ASSERT_GE(surface, 0);
        EXPECT_EQ(place(other), -1);
        EXPECT_GT(surface, place(level.controller));
        EXPECT_GT(surface, place("oPlayer"));
        // Boss rooms are not asked for a finish line, so the order against it is checked for the
        // others alone.
        if (!level.boss) {
            EXPECT_GT(surface, place("oFinish"));
        }
        EXPECT_GE(place("oFlusher"), 0);
    }
}

TEST_F(LevelRooms, TheLevelMusicStartsAfterTheSurfaceHasSilencedTheMenu) {
    // The menu music is running when the level is entered, so the test sees both halves of the
    // handover: the old sound gone and the level's own still playing.
    audio.playNamed("sndUIBg", true);
    enter("rLevel11");
    EXPECT_FALSE(audio.isPlaying("sndUIBg"));
    EXPECT_TRUE(audio.isPlaying("sndIsland"));
    EXPECT_EQ(world->count<kestrava::oCandyBar>(), 1);
    EXPECT_EQ(world->count<kestrava::oHealth>(), 1);
}

}  // namespace
