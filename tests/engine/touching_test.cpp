// Touching: every frame of overlap, kinds through their parents, both sides, and instances that go
// in the middle of a frame.
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "engine/instance.h"
#include "fixture.h"

namespace {

using enginetest::WorldFixture;

struct oTestEnemy : engine::Instance {
    KIND(oTestEnemy, engine::Instance)
public:
    static void declare(engine::Declare<oTestEnemy>& d) { d.sprite(engine::SpriteRef{"sBox"}); }
};
struct oTestMonster : oTestEnemy {
    KIND(oTestMonster, oTestEnemy)
};

struct oTestBullet : engine::Instance {
    KIND(oTestBullet, engine::Instance)
public:
    int hits = 0;
    bool kills = false;
    static void declare(engine::Declare<oTestBullet>& d) {
        d.sprite(engine::SpriteRef{"sBall"});
        d.touching(&oTestBullet::hit);
    }
    void hit(oTestEnemy& e) {
        ++hits;
        if (kills) e.destroy();
    }
};

struct oTestShip : engine::Instance {
    KIND(oTestShip, engine::Instance)
public:
    int touched = 0;
    static void declare(engine::Declare<oTestShip>& d) {
        d.sprite(engine::SpriteRef{"sBox"});
        d.touching(&oTestShip::touch);
    }
    void touch(oTestEnemy&) { ++touched; }
};

// Reacts to the ship too, so both sides of one pair react.
struct oTestSpiky : oTestMonster {
    KIND(oTestSpiky, oTestMonster)
public:
    int touched = 0;
    static void declare(engine::Declare<oTestSpiky>& d) { d.touching(&oTestSpiky::touch); }
    void touch(oTestShip&) { ++touched; }
};

TEST_F(WorldFixture, TouchingRunsInEveryFrameOfOverlap) {
    auto& w = makeWorld();
    auto& b = w.create<oTestBullet>(100, 100);
    w.create<oTestEnemy>(150, 100);  // 50 apart: overlapping, 64 wide each
    steps(5);
    EXPECT_EQ(b.hits, 5);
    b.x = 400;
    steps(2);
    EXPECT_EQ(b.hits, 5);
}

// Instances flung to the ends of the number line (a level file's typo, a runaway speed) must not
// break the grid that finds the pairs, nor the pairs near the origin.
TEST_F(WorldFixture, InstancesAtTheEndsOfTheNumberLineLeaveTheOtherPairsTouching) {
    const double far = std::numeric_limits<double>::max();
    for (auto [x, y] : {std::pair{1e308, 100.0}, {100.0, 1e308}, {-1e308, -1e308}, {far, -far}, {1e308, 1e308}}) {
        auto& w = makeWorld();
        auto& b = w.create<oTestBullet>(100, 100);
        w.create<oTestEnemy>(150, 100);
        auto& stray = w.create<oTestBullet>(x, y);
        w.create<oTestEnemy>(x, y);
        steps(2);
        EXPECT_EQ(b.hits, 2) << x << ", " << y;
        EXPECT_EQ(stray.hits, 2) << x << ", " << y;
    }
}

TEST_F(WorldFixture, AKindMatchesItsDescendantsAndBothSidesReact) {
    auto& w = makeWorld();
    auto& ship = w.create<oTestShip>(100, 100);
    auto& spiky = w.create<oTestSpiky>(120, 100);
    w.create<oTestMonster>(80, 100);
    steps(1);
    EXPECT_EQ(ship.touched, 2);  // the monster and the spiky one are both enemies
    EXPECT_EQ(spiky.touched, 1);
    EXPECT_EQ(w.count<oTestEnemy>(), 2);
}

TEST_F(WorldFixture, AnInstanceDestroyedDuringAFrameTouchesNothingMore) {
    auto& w = makeWorld();
    auto& first = w.create<oTestBullet>(100, 100);
    first.kills = true;
    auto& second = w.create<oTestBullet>(100, 100);
    auto& enemy = w.create<oTestEnemy>(110, 100);
    auto handle = enemy.handle();
    steps(1);
    EXPECT_EQ(first.hits, 1);
    EXPECT_EQ(second.hits, 0);
    EXPECT_EQ(w.get(handle), nullptr);
    EXPECT_FALSE(w.exists<oTestEnemy>());
}

TEST_F(WorldFixture, MasksFollowShapeAndScale) {
    auto& w = makeWorld();
    // Two balls whose boxes overlap at the corner but whose circles do not.
    auto& b = w.create<oTestBullet>(100, 100);
    auto& e = w.create<oTestEnemy>(100 + 58, 100 + 58);
    e.sprite = w.spriteId("sBall");
    steps(1);
    EXPECT_EQ(b.hits, 0);
    // Doubling the bullet makes them meet.
    b.imageXscale = b.imageYscale = 2;
    steps(1);
    EXPECT_EQ(b.hits, 1);
}

// An instance's shape, once asked for, is kept until what it is made from changes: each change below,
// made after a first look, shows in the next look and in its bounds.
TEST_F(WorldFixture, AShapeFollowsEveryChangeOfPlaceScaleTurnAndPicture) {
    // An arm held at its left end, its mask turning with it.
    sprites.add({"sArm", 1, 32, 16, 0, 8, engine::MaskShape::Box, 0, 0, 32, 16, true});
    struct Case {
        const char* change;
        void (*apply)(engine::Instance& i, engine::SpriteLibrary& sprites);
        engine::MaskShape kind;
        double cx, cy, hx, hy, angle;
        engine::Rect bounds;
    };
    const Case cases[] = {
        {"nothing", [](engine::Instance&, engine::SpriteLibrary&) {}, engine::MaskShape::Box, 100, 100, 32, 32, 0, {68, 68, 132, 132}},
        {"x", [](engine::Instance& i, engine::SpriteLibrary&) { i.x = 150; }, engine::MaskShape::Box, 150, 100, 32, 32, 0, {118, 68, 182, 132}},
        {"y", [](engine::Instance& i, engine::SpriteLibrary&) { i.y = 40; }, engine::MaskShape::Box, 100, 40, 32, 32, 0, {68, 8, 132, 72}},
        {"width", [](engine::Instance& i, engine::SpriteLibrary&) { i.imageXscale = 2; }, engine::MaskShape::Box, 100, 100, 64, 32, 0, {36, 68, 164, 132}},
        {"height", [](engine::Instance& i, engine::SpriteLibrary&) { i.imageYscale = 0.5; }, engine::MaskShape::Box, 100, 100, 32, 16, 0, {68, 84, 132, 116}},
        {"picture", [](engine::Instance& i, engine::SpriteLibrary& s) { i.sprite = s.find("sBall"); }, engine::MaskShape::Ellipse, 100, 100, 32, 32, 0, {68, 68, 132, 132}},
        {"mask", [](engine::Instance& i, engine::SpriteLibrary& s) { i.maskSprite = s.find("sArm"); }, engine::MaskShape::Box, 116, 100, 16, 8, 0, {100, 92, 132, 108}},
        {"turn", [](engine::Instance& i, engine::SpriteLibrary& s) { i.maskSprite = s.find("sArm"); (void)i.shape(); i.imageAngle = 90; },
         engine::MaskShape::Box, 100, 84, 16, 8, 90, {92, 68, 108, 100}},
        {"the picture itself", [](engine::Instance&, engine::SpriteLibrary& s) { s.add({"sBox", 1, 64, 64, 32, 32, engine::MaskShape::Ellipse, 0, 0, 32, 32, false}); },
         engine::MaskShape::Ellipse, 84, 84, 16, 16, 0, {68, 68, 100, 100}},
    };
    auto& w = makeWorld();
    for (const Case& c : cases) {
        auto& e = w.create<oTestEnemy>(100, 100);
        (void)e.shape();
        (void)e.shapeBounds();
        c.apply(e, sprites);
        const engine::Shape s = e.shape();
        EXPECT_EQ(s.kind, c.kind) << c.change;
        EXPECT_DOUBLE_EQ(s.cx, c.cx) << c.change;
        EXPECT_DOUBLE_EQ(s.cy, c.cy) << c.change;
        EXPECT_DOUBLE_EQ(s.hx, c.hx) << c.change;
        EXPECT_DOUBLE_EQ(s.hy, c.hy) << c.change;
        EXPECT_DOUBLE_EQ(s.angle, c.angle) << c.change;
        const engine::Rect b = e.shapeBounds();
        EXPECT_NEAR(b.left, c.bounds.left, 1e-9) << c.change;
        EXPECT_NEAR(b.top, c.bounds.top, 1e-9) << c.change;
        EXPECT_NEAR(b.right, c.bounds.right, 1e-9) << c.change;
        EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-9) << c.change;
        e.destroy();
    }
}

// An instance that only moves keeps its mask's form and places it again: what it gives is what a
// fresh placement gives, to the last bit, turned or not, box or ellipse, mirrored or scaled.
TEST_F(WorldFixture, AMovedShapeIsTheFreshPlacementToTheLastBit) {
    sprites.add({"sArm", 1, 32, 16, 0, 8, engine::MaskShape::Box, 3, 1, 29, 15, true});
    sprites.add({"sPod", 1, 40, 24, 7, 5, engine::MaskShape::Ellipse, 2, 3, 37, 22, true});
    struct Case {
        const char* picture;
        double xscale, yscale, angle;
    };
    const Case cases[] = {{"sBox", 1, 1, 0}, {"sArm", 1, 1, 33.3}, {"sArm", -1.5, 0.7, 211}, {"sPod", 1, 1, 0},
                          {"sPod", 0.3, -2, 98.6}, {"sBall", 2, 2, 45}};
    const std::pair<double, double> places[] = {{100, 100}, {100.1, 99.7}, {-3e5, 7.25}, {1e-9, -0.0}, {100, 100}};
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    auto& w = makeWorld();
    for (const Case& c : cases) {
        auto& e = w.create<oTestEnemy>(0, 0);
        e.sprite = w.spriteId(c.picture);
        e.imageXscale = c.xscale;
        e.imageYscale = c.yscale;
        e.imageAngle = c.angle;
        for (auto [x, y] : places) {
            e.x = x;
            e.y = y;
            engine::Rect b;
            const engine::Shape s = e.shape(b);
            engine::Rect fb;
            const engine::Shape f = engine::placeMask(sprites.info(e.sprite), x, y, c.xscale, c.yscale, c.angle, &fb);
            const std::string at = std::string(c.picture) + " at " + std::to_string(x) + ", " + std::to_string(y);
            EXPECT_EQ(s.kind, f.kind) << at;
            for (auto [mine, fresh] : {std::pair{s.cx, f.cx}, {s.cy, f.cy}, {s.hx, f.hx}, {s.hy, f.hy}, {s.angle, f.angle},
                                       {b.left, fb.left}, {b.top, fb.top}, {b.right, fb.right}, {b.bottom, fb.bottom}})
                EXPECT_EQ(bits(mine), bits(fresh)) << at;
            EXPECT_EQ(bits(e.shapeBounds().left), bits(fb.left)) << at;
        }
        e.destroy();
    }
}

// A target whose place is not a number meets nothing, and hides none of the others of its kind from
// what looks for them, whether the kind is scanned or kept in a grid.
TEST_F(WorldFixture, ATargetThatIsNotANumberHidesNoneOfTheOthers) {
    for (int pairs : {2, 40}) {
        auto& w = makeWorld(4000, 4000);
        w.create<oTestEnemy>(std::numeric_limits<double>::quiet_NaN(), 100);
        std::vector<oTestBullet*> bullets;
        for (int i = 0; i < pairs; ++i) {
            bullets.push_back(&w.create<oTestBullet>(100 + 90.0 * i, 100 + 80.0 * (i % 7)));
            w.create<oTestEnemy>(110 + 90.0 * i, 100 + 80.0 * (i % 7));
        }
        steps(1);
        for (auto* b : bullets) EXPECT_EQ(b->hits, 1) << pairs << " pairs, bullet at " << b->x;
    }
}

// Many instances spread over a big room touch exactly the pairs a brute-force check finds.
TEST_F(WorldFixture, BroadPhaseFindsEveryOverlappingPair) {
    auto& w = makeWorld(4000, 4000, 3);
    std::vector<oTestBullet*> bullets;
    std::vector<oTestEnemy*> enemies;
    for (int i = 0; i < 300; ++i) {
        bullets.push_back(&w.create<oTestBullet>(w.random().real(4000), w.random().real(4000)));
        enemies.push_back(&w.create<oTestEnemy>(w.random().real(4000), w.random().real(4000)));
    }
    enemies.push_back(&w.create<oTestEnemy>(2000, 2000));
    enemies.back()->imageXscale = 60;  // one enemy as wide as the room, as the view colliders are
    std::map<oTestBullet*, int> expected;
    for (auto* b : bullets)
        for (auto* e : enemies)
            if (engine::overlaps(b->shape(), e->shape())) ++expected[b];
    // The first frame, and a second that knows from the first which groups are crowded.
    for (int frame = 1; frame <= 2; ++frame) {
        steps(1);
        int total = 0;
        for (auto* b : bullets) {
            EXPECT_EQ(b->hits, frame * expected[b]) << "frame " << frame;
            total += b->hits;
        }
        EXPECT_GT(total, 10);
    }
}

// Moves the ship it touches far away, before the ship's own turn in the frame.
struct oTestPusher : engine::Instance {
    KIND(oTestPusher, engine::Instance)
public:
    static void declare(engine::Declare<oTestPusher>& d) {
        d.sprite(engine::SpriteRef{"sBall"});
        d.touching(&oTestPusher::push);
    }
    void push(oTestShip& s) { s.x = 3000; }
};

// A crowd of enemies is looked at only near what asks about it as the frame's touching begins; a ship
// pushed away by an earlier reaction still meets the enemy where it lands, in the same frame.
TEST_F(WorldFixture, AnInstanceMovedByAnEarlierReactionTouchesWhereItLands) {
    auto& w = makeWorld(4000, 4000);
    auto& pusher = w.create<oTestPusher>(100, 1500);
    auto& ship = w.create<oTestShip>(100, 100);
    for (int i = 0; i < 20; ++i) w.create<oTestEnemy>(100.0 * i, 800);
    w.create<oTestEnemy>(3000, 100);
    steps(1);  // nothing touches yet; the enemies are known to be a crowd
    EXPECT_EQ(ship.touched, 0);
    pusher.x = 100;
    pusher.y = 100;
    steps(1);
    EXPECT_EQ(ship.x, 3000);
    EXPECT_EQ(ship.touched, 1);
}

// Reacts to two kinds, and writes down what it met in the order it met them.
struct oTestLogger : engine::Instance {
    KIND(oTestLogger, engine::Instance)
public:
    std::vector<const engine::Instance*> met;
    static void declare(engine::Declare<oTestLogger>& d) {
        d.sprite(engine::SpriteRef{"sBox"});
        d.touching(&oTestLogger::enemy);
        d.touching(&oTestLogger::ship);
    }
    void enemy(oTestEnemy& e) { met.push_back(&e); }
    void ship(oTestShip& s) { met.push_back(&s); }
};

// A thick crowd, wide loggers over many cells, and shots of a kind they ignore packed among them:
// each logger meets its first kind's overlapping instances in creation order, then its second's.
TEST_F(WorldFixture, ACrowdIsMetByDeclarationThenCreationOrder) {
    auto& w = makeWorld(1000, 1000, 9);
    std::vector<engine::Instance*> all;
    std::vector<oTestLogger*> loggers;
    for (int i = 0; i < 240; ++i) {
        const double x = 300 + w.random().real(400), y = 300 + w.random().real(400);
        switch (i % 6) {
            case 0: all.push_back(&w.create<oTestEnemy>(x, y)); break;
            case 1: all.push_back(&w.create<oTestShip>(x, y)); break;
            case 2: all.push_back(&w.create<oTestSpiky>(x, y)); break;
            case 3:
                if (loggers.size() < 12) {
                    loggers.push_back(&w.create<oTestLogger>(x, y));
                    loggers.back()->imageXscale = 1 + static_cast<double>(loggers.size()) / 3;
                    all.push_back(loggers.back());
                }
                break;
            default: all.push_back(&w.create<oTestBullet>(x, y)); break;
        }
    }
    std::map<oTestLogger*, std::vector<const engine::Instance*>> expected;
    auto& kinds = engine::Kinds::registry();
    for (auto* l : loggers)
        for (engine::KindId want : {engine::kindOf<oTestEnemy>(), engine::kindOf<oTestShip>()})
            for (auto* o : all)
                if (o != l && kinds.isA(o->kind(), want) && engine::overlaps(l->shape(), o->shape()))
                    expected[l].push_back(o);
    // The first frame, and a second that knows from the first which groups are crowded.
    for (int frame = 1; frame <= 2; ++frame) {
        for (auto* l : loggers) l->met.clear();
        steps(1);
        std::size_t total = 0;
        for (auto* l : loggers) {
            EXPECT_EQ(l->met, expected[l]) << "frame " << frame;
            total += l->met.size();
        }
        EXPECT_GT(total, 100u);
    }
}

}  // namespace

namespace {

// A reaction may name a kind that registers only later (another part of the game); it takes effect
// once that kind exists.
struct oTestLateShip : engine::Instance {
    KIND(oTestLateShip, engine::Instance)
public:
    int touched = 0;
    static void declare(engine::Declare<oTestLateShip>& d) {
        d.sprite(engine::SpriteRef{"sBox"});
        d.touchingKind("oTestLateComer", &oTestLateShip::touch);
    }
    void touch(engine::Instance&) { ++touched; }
};
struct oTestLateComer : engine::Instance {
    KIND(oTestLateComer, engine::Instance)
public:
    static void declare(engine::Declare<oTestLateComer>& d) { d.sprite(engine::SpriteRef{"sBox"}); }
};

TEST_F(WorldFixture, AReactionToAKindNamedBeforeItRegistersTakesEffectOnceItDoes) {
    auto& w = makeWorld();
    auto& ship = w.create<oTestLateShip>(100, 100);
    steps(1);
    w.create<oTestLateComer>(110, 100);  // registers now, after the ship's reaction was declared
    steps(2);
    EXPECT_EQ(ship.touched, 2);
}

}  // namespace
