// Queries, deactivation, handles, schedules, rooms and the view.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/instance.h"
#include "fixture.h"

namespace {

using enginetest::WorldFixture;

// Plays a world frame by frame through WorldFixture and checks what is left afterwards: which
// instances the queries see, what sleeps and wakes, and how handles, schedules, touches, room
// files, room changes and platform replies behave. The small kinds declared here write what
// happens to them into public fields, and the tests read those fields after steps(). Most tests go
// the same way: make a world, create instances, step, compare. A kind that a room names as text
// has to be registered before the room is read, so such tests call kindOf first. ViewTest alone
// needs no world and checks the view's arithmetic both ways.
struct oTestThing : engine::Instance {
    KIND(oTestThing, engine::Instance)
public:
    int stepsRun = 0, timersRun = 0, touches = 0;
    static void declare(engine::Declare<oTestThing>& d) {
        d.sprite(engine::SpriteRef{"sBox"});
        // The partner is the kind itself, so two overlapping things each count the other, and an
        // oTestOther counts as a partner through its parent.
        d.touching(&oTestThing::touch);
    }
    void onStep() override { ++stepsRun; }
    void onTimer(int) override { ++timersRun; }
    void touch(oTestThing&) { ++touches; }
};
// Adds nothing of its own, so a test can tell a query for the parent kind, which finds it too,
// from a query for just this kind.
struct oTestOther : oTestThing {
    KIND(oTestOther, oTestThing)
};

TEST_F(WorldFixture, DeactivatedInstancesAreAbsentAndStill) {
    auto& w = makeWorld();
    auto& a = w.create<oTestThing>(100, 100);
    auto& b = w.create<oTestOther>(100, 100);
    auto& keep = w.create<oTestThing>(2000, 2000);
    // Two frames is less than the three slept through below, so a timer that went on counting
    // would have fired before activateAll().
    a.timer[0] = 2;
    // The second argument is the one instance left awake; a and b fall asleep where they stand.
    w.deactivateAll({}, &keep);
    steps(3);
    EXPECT_EQ(a.stepsRun, 0);
    EXPECT_EQ(a.timersRun, 0);
    EXPECT_EQ(a.touches, 0);
    EXPECT_EQ(keep.stepsRun, 3);
    EXPECT_EQ(w.count<oTestThing>(), 1);
    EXPECT_EQ(w.first<oTestThing>(), &keep);
    EXPECT_FALSE(w.exists<oTestOther>());
    // a and b stand exactly at the asked point, yet the far one wins, because sleepers are not
    // candidates at all.
    EXPECT_EQ(w.nearest<oTestThing>(100, 100), &keep);
    // A sleeper's handle gives null although the instance still exists; after activateAll() the
    // same handle finds it again.
    EXPECT_EQ(w.get(a.handle()), nullptr);
    int seen = 0;
    w.forEach<oTestThing>([&](oTestThing&) { ++seen; });
    EXPECT_EQ(seen, 1);
    engine::DrawList list;
    w.draw(list);
    EXPECT_EQ(list.commands.size(), 1u);

    w.activateAll();
    steps(2);
    EXPECT_EQ(a.stepsRun, 2);
    EXPECT_EQ(a.timersRun, 1);  // its timer was held, not lost
    // a and b overlap throughout, which makes one touch for each of the two frames awake and none
    // for the three asleep.
    EXPECT_EQ(a.touches, 2);
    EXPECT_EQ(b.stepsRun, 2);
    EXPECT_EQ(w.get(a.handle()), &a);
}

TEST_F(WorldFixture, DeactivationByRegionAndByKind) {
    auto& w = makeWorld();
    auto& inside = w.create<oTestThing>(100, 100);
    auto& outside = w.create<oTestThing>(900, 900);
    auto& other = w.create<oTestOther>(120, 120);
    w.deactivateRegion({0, 0, 500, 500}, false);  // everything outside the rectangle
    EXPECT_TRUE(inside.active());
    EXPECT_FALSE(outside.active());
    EXPECT_TRUE(other.active());
    w.deactivateKind(engine::kindOf<oTestOther>());
    EXPECT_FALSE(other.active());
    EXPECT_EQ(w.count<oTestThing>(), 1);
    // The flag again picks what lies outside the rectangle: (900, 900) wakes, while the oTestOther
    // at (120, 120) is inside and sleeps on.
    w.activateRegion({0, 0, 500, 500}, false);
    EXPECT_TRUE(outside.active());
    EXPECT_FALSE(other.active());
    w.activateKind(engine::kindOf<oTestThing>());  // a kind takes its descendants with it
    EXPECT_TRUE(other.active());
}

TEST_F(WorldFixture, HandlesOutliveTheirInstance) {
    auto& w = makeWorld();
    auto& a = w.create<oTestThing>(0, 0);
    const engine::Handle h = a.handle();
    a.destroy();
    // The handle goes dead at destroy() itself, before another frame has run.
    EXPECT_EQ(w.get(h), nullptr);
    steps(1);
    auto& b = w.create<oTestThing>(0, 0);  // may reuse the slot, never the handle
    EXPECT_EQ(w.get(h), nullptr);
    EXPECT_EQ(w.get(b.handle()), &b);
}

struct oTestSpawner : engine::Instance {
    KIND(oTestSpawner, engine::Instance)
};

TEST_F(WorldFixture, SchedulesPlayOnceFromFrameZeroInTheOwnersName) {
    struct Spawn {
        double dx;
    };
    // The verb writes here by reference, so this must outlive every step that can still play the
    // schedule.
    std::vector<std::pair<long long, double>> made;
    const auto spawn = schedules.defineVerb<Spawn>(
        "spawn", [](const engine::ActionFields& f) { return Spawn{f.number("dx", -100, 100)}; },
        [&](engine::Instance& owner, const Spawn& a) { made.emplace_back(owner.world().frame(), owner.x + a.dx); });
    auto act = [&](double dx) { return engine::ScheduleLibrary::action(spawn, Spawn{dx}); };
    engine::Schedule s;
    s.name = "tTest";
    // Moments count from the schedule's start, not from the world's frames. Moment 0 plays in the
    // first step, which is world frame 1, so moment 2 falls in frame 3.
    s.moments = {{0, {act(10)}}, {2, {act(20), act(30)}}};
    const auto id = schedules.add(s);
    auto& w = makeWorld();
    auto& owner = w.create<oTestSpawner>(100, 0);
    owner.startSchedule(id);
    // Ten frames go well past the last moment, so a schedule that started over would leave extra
    // entries in made.
    steps(10);
    // The owner's x of 100 is added to each dx, and the two actions of moment 2 keep the order
    // they were listed in.
    EXPECT_EQ(made, (std::vector<std::pair<long long, double>>{{1, 110}, {3, 120}, {3, 130}}));
    EXPECT_EQ(owner.schedule(), engine::kNoSchedule);
}

// The view's numbers are, in order, its rectangle in the room, its port on the display, its angle
// and a flag.
struct ViewCase {
    const char* name;
    engine::View view;
    double dx, dy;  // a display point
    double rx, ry;  // the room point under it
};

struct ViewTest : ::testing::TestWithParam<ViewCase> {};

// For an unturned view, the room point is the view's corner plus the display offset times view
// size over port size: 96 + 240 * 960 / 480 = 576. Mapping back must return the display point, so
// a change to one direction has to be matched in the other.
TEST_P(ViewTest, TouchesMapThroughTheViewAndPort) {
    const auto& c = GetParam();
    const auto r = c.view.displayToRoom(c.dx, c.dy);
    EXPECT_NEAR(r.x, c.rx, 1e-9);
    EXPECT_NEAR(r.y, c.ry, 1e-9);
    const auto back = c.view.roomToDisplay(r.x, r.y);
    EXPECT_NEAR(back.x, c.dx, 1e-9);
    EXPECT_NEAR(back.y, c.dy, 1e-9);
}

// The turned case pivots on the middle of the view: display (600, 500) is 100 right of the centre,
// which becomes 100 up in the room, (500, 400). The lambda at the end builds test names from the
// case names, so these must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewTest,
    ::testing::Values(
        // The desktop: a 960 x 1440 view on a 480 x 720 display, scrolled into a level.
        ViewCase{"desktop", {96, 8800, 960, 1440, 0, 0, 480, 720, 0, true}, 240, 360, 96 + 480, 8800 + 720},
        ViewCase{"corner", {96, 8800, 960, 1440, 0, 0, 480, 720, 0, true}, 0, 0, 96, 8800},
        // A 640 x 1136 phone with a 960 x 1704 view.
        ViewCase{"phone", {96, 0, 960, 1704, 0, 0, 640, 1136, 0, true}, 640, 1136, 1056, 1704},
        // A view turned 90 degrees: the display's right is the room's up.
        ViewCase{"turned", {0, 0, 1000, 1000, 0, 0, 1000, 1000, 90, true}, 600, 500, 500, 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFixture, HeldTouchesAreMappedThroughTheCurrentView) {
    auto& w = makeWorld();
    steps(1, {{engine::InputEvent::Type::Press, 240, 360}});
    EXPECT_TRUE(w.touchHeld());
    EXPECT_DOUBLE_EQ(w.touchY(), 720);
    w.view().y -= 6;  // the view climbs; the finger stays put on the glass
    steps(1);
    // No event came in this step, yet the point moved from 720 to 714: what is held is the display
    // position, and the room position is worked out from the view as it stands.
    EXPECT_DOUBLE_EQ(w.touchY(), 714);
    steps(1, {{engine::InputEvent::Type::Release, 240, 360}});
    EXPECT_FALSE(w.touchHeld());
}

// Each callback adds one letter, so the log shows the order of the calls as well as which ones
// came.
struct oTestButton : engine::Instance {
    KIND(oTestButton, engine::Instance)
public:
    std::string log;
    static void declare(engine::Declare<oTestButton>& d) { d.sprite(engine::SpriteRef{"sBox"}); }
    void onPress() override { log += "P"; }
    void onRelease() override { log += "R"; }
    void onLeave() override { log += "L"; }
};

// The button's box spans 168 to 232 in the room both ways, and display points double on their way
// there: (5, 5) lands at (10, 10) and (300, 300) at (600, 600), both off it.
TEST_F(WorldFixture, TouchesOnAnObject) {
    auto& w = makeWorld();
    auto& b = w.create<oTestButton>(200, 200);  // display (100, 100) on the desktop
    using T = engine::InputEvent::Type;
    steps(1, {{T::Press, 100, 100}});
    steps(1, {{T::Release, 100, 100}});
    steps(1, {{T::Press, 5, 5}});  // elsewhere: nothing
    steps(1, {{T::Release, 5, 5}});
    steps(1, {{T::Press, 100, 100}});
    steps(1, {{T::Move, 300, 300}});  // slides off: leave, and the release is not on it
    steps(1, {{T::Release, 300, 300}});
    EXPECT_EQ(b.log, "PRPL");
}

TEST_F(WorldFixture, RoomFilesNameTheirFaults) {
    auto& w = makeWorld();
    const auto file = (folder / "rBroken.tmj").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    auto write = [&](const std::string& text) { std::ofstream(file) << text; };
    auto messageOf = [&]() -> std::string {
        try {
            engine::loadRoomFile(file, sprites);
        } catch (const std::exception& e) {
            return e.what();
        }
        // Loading without a fault gives an empty message, in which no expected text is found, so
        // the check fails.
        return "";
    };
    write("{ not json");
    EXPECT_NE(messageOf().find("rBroken.tmj: not valid JSON"), std::string::npos);
    write(R"({"orientation":"orthogonal","width":1152,"height":1728,"tilewidth":1,"tileheight":1,
        "layers":[{"type":"objectgroup","objects":[{"id":4,"type":"oNoSuchThing","x":1,"y":2,"point":true}]}]})");
    EXPECT_NE(messageOf().find("rBroken.tmj: object #4 (oNoSuchThing): no such object"), std::string::npos);
    // Registered so that the loader gets past the kind's name and on to the property, which
    // oTestThing does not declare.
    engine::kindOf<oTestThing>();
    write(R"({"orientation":"orthogonal","width":1152,"height":1728,"tilewidth":1,"tileheight":1,
        "layers":[{"type":"objectgroup","objects":[{"id":9,"type":"oTestThing","x":1,"y":2,"point":true,
        "properties":[{"name":"pName","type":"int","value":3}]}]}]})");
    EXPECT_NE(messageOf().find("object #9 (oTestThing): has no value \"pName\""), std::string::npos);
    (void)w;
}

TEST_F(WorldFixture, ForEachGoesInCreationOrderOverTheInstancesThereAreWhenItStarts) {
    auto& w = makeWorld();
    // Two kinds interleaved, so that the pass merges their lists; passes nested inside it, and
    // instances made during it, which join from the next pass on.
    std::vector<const engine::Instance*> made;
    for (int k = 0; k < 6; ++k) {
        if (k % 3 == 1) made.push_back(&w.create<oTestOther>(k, 0));
        else made.push_back(&w.create<oTestThing>(k, 0));
    }
    std::vector<const engine::Instance*> outer;
    std::vector<std::vector<const engine::Instance*>> inner;
    // Each outer turn runs the inner pass first and then makes one more thing. Inner pass k
    // therefore sees the six originals plus the k made in earlier turns, 6 in the first and 11 in
    // the last, while the outer pass stays at its six.
    w.forEach(engine::kindOf<oTestThing>(), [&](engine::Instance& i) {
        outer.push_back(&i);
        inner.emplace_back();
        w.forEach(engine::kindOf<oTestThing>(), [&](engine::Instance& j) { inner.back().push_back(&j); });
        w.create<oTestThing>(0, 100);
    });
    EXPECT_EQ(outer, made);
    ASSERT_EQ(inner.size(), made.size());
    for (std::size_t k = 0; k < inner.size(); ++k) EXPECT_EQ(inner[k].size(), made.size() + k) << "pass " << k;
    // Later instances come after the originals, so even the longest inner pass begins with the six
    // in creation order.
    EXPECT_TRUE(std::equal(made.begin(), made.end(), inner.back().begin()));
    int others = 0;
    w.forEach<oTestOther>([&](oTestOther&) { ++others; });
    EXPECT_EQ(others, 2);
}

TEST_F(WorldFixture, PreloadedRoomsAreTheRoomsReadOneByOneAndTheFirstFaultInOrderIsThrown) {
    auto& w = makeWorld();
    // The rooms below name both kinds as text, and this is the test's only call that sees to their
    // registration before preloadRooms() reads them.
    engine::kindOf<oTestOther>();
    const auto rooms = folder / "rooms";
    std::filesystem::create_directories(rooms);
    w.setRoomFolder(rooms.string());
    auto roomWith = [](const std::string& type, int x) {
        return R"({"orientation":"orthogonal","width":1152,"height":1728,"tilewidth":1,"tileheight":1,
            "layers":[{"type":"objectgroup","objects":[{"id":1,"type":")" +
               type + R"(","x":)" + std::to_string(x) + R"(,"y":2,"point":true}]}]})";
    };
    std::vector<std::string> names;
    for (int k = 0; k < 12; ++k) {
        names.push_back("rRoom" + std::to_string(k));
        std::ofstream(rooms / (names.back() + ".tmj")) << roomWith(k % 2 ? "oTestOther" : "oTestThing", k);
    }
    // Kinds alternate and x equals the room's number, so a room stored under another's name would
    // show in the comparison below.
    w.preloadRooms(names);
    for (int k = 0; k < 12; ++k) {
        const engine::RoomDef& r = w.room(names[static_cast<std::size_t>(k)]);
        const engine::RoomDef one = engine::loadRoomFile((rooms / (r.name + ".tmj")).string(), sprites);
        ASSERT_EQ(r.instances.size(), 1u);
        EXPECT_EQ(r.instances[0].kind, one.instances[0].kind);
        EXPECT_DOUBLE_EQ(r.instances[0].x, k);
        EXPECT_EQ(r.name, names[static_cast<std::size_t>(k)]);
    }

    // A room that names no such object, and one that is not JSON: whichever comes first is told.
    std::ofstream(rooms / "rUnknown.tmj") << roomWith("oNoSuchThing", 0);
    std::ofstream(rooms / "rGarbled.tmj") << "{ not json";
    auto faultOf = [&](const std::vector<std::string>& order) -> std::string {
        try {
            w.preloadRooms(order);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    // Both rUnknown and rGarbled are faulty; the list's order decides which is told, and the next
    // check turns it round.
    EXPECT_NE(faultOf({"rRoom3", "rUnknown", "rGarbled"}).find("rUnknown.tmj: object #1 (oNoSuchThing): no such object"),
              std::string::npos);
    EXPECT_NE(faultOf({"rGarbled", "rUnknown"}).find("rGarbled.tmj: not valid JSON"), std::string::npos);
    EXPECT_NE(faultOf({"rMissing"}).find("rMissing.tmj: cannot be opened"), std::string::npos);
}

TEST_F(WorldFixture, RoomsCreatePlacedInstancesInOrderThenStart) {
    auto& w = makeWorld();
    engine::kindOf<oTestOther>();  // rooms name kinds that must be registered first
    engine::RoomDef r;
    r.name = "rNext";
    r.height = 3000;
    r.instances = {{"oTestThing", 10, 20, {}, 1}, {"oTestOther", 30, 40, {}, 2}};
    w.addRoom(r);
    w.setRoomOrder({"rTest", "rNext"});
    // Not persistent, so it must be gone after the change: only the two placed instances are
    // counted below.
    w.create<oTestThing>(0, 0);
    w.goNext();
    EXPECT_EQ(w.roomName(), "rTest");  // the change waits for the end of the frame
    steps(1);
    EXPECT_EQ(w.roomName(), "rNext");
    EXPECT_DOUBLE_EQ(w.roomHeight(), 3000);
    auto all = w.allInstances();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->kindName(), "oTestThing");
    EXPECT_EQ(all[1]->kindName(), "oTestOther");
    EXPECT_LT(all[0]->serial(), all[1]->serial());
}

}  // namespace

namespace {

// Counts the replies it is handed and the rooms it starts in.
struct oTestListener : engine::Instance {
    KIND(oTestListener, engine::Instance)
public:
    std::vector<engine::ServiceReply::Kind> replies;
    // Stays -1 until a reply comes, then holds the frame of the latest one.
    long long heardAt = -1;
    int roomStarts = 0;
    void onServiceReply(const engine::ServiceReply& r) override {
        replies.push_back(r.kind);
        heardAt = world().frame();
    }
    void onRoomStart() override { ++roomStarts; }
};

// A login confirmed at frame 3 and a list at frame 5.
struct TwoReplies : engine::PlatformServices {
    // Answers by exact frame number, so each reply is handed out in one frame and not repeated in
    // later ones.
    std::vector<engine::ServiceReply> takeReplies(long long frame) override {
        if (frame == 3) return {{engine::ServiceReply::Kind::LoginConfirmed, "p", {}}};
        if (frame == 5) return {{engine::ServiceReply::Kind::Achievements, "", {{"A", 100}}}};
        return {};
    }
};

}  // namespace

TEST_F(WorldFixture, APersistentInstanceGoesOnIntoTheNextRoomWithItsTimersAwake) {
    makeWorld();
    engine::RoomDef other;
    other.name = "rOther";
    other.width = other.height = 100;
    world->addRoom(other);
    auto& kept = world->create<oTestListener>(1, 2);
    kept.persistent = true;
    kept.timer[3] = 10;
    auto& gone = world->create<oTestListener>(3, 4);
    // Taken before the room change, since gone itself must not be used once its room has ended.
    const engine::Handle keptHandle = kept.handle(), goneHandle = gone.handle();
    world->deactivate(kept);
    world->goTo("rOther");
    steps(1);
    // An ASSERT, because the checks below read through kept and must not run if it was lost.
    ASSERT_NE(world->get(keptHandle), nullptr);
    EXPECT_EQ(world->get(goneHandle), nullptr);
    EXPECT_TRUE(kept.active());
    EXPECT_EQ(kept.timer[3], 10) << "asleep in the old room, so its timer stood";
    // kept was made after the first room had started, so the one start it counts is rOther's.
    EXPECT_EQ(kept.roomStarts, 1);
    EXPECT_EQ(world->count<oTestListener>(), 1);
}

TEST_F(WorldFixture, RepliesOfThePlatformReachEveryActiveInstanceAtTheStartOfTheFrame) {
    TwoReplies platform;
    // Built by hand so that the platform can be passed in with the other services.
    world = std::make_unique<engine::World>(sprites, paths, schedules,
                                            engine::Services{&audio, &storage, &device, nullptr, &platform}, 7);
    engine::RoomDef room;
    room.name = "rTest";
    room.width = room.height = 100;
    world->addRoom(room);
    world->start("rTest");
    auto& a = world->create<oTestListener>(0, 0);
    auto& asleep = world->create<oTestListener>(0, 0);
    world->deactivate(asleep);
    steps(6);
    EXPECT_EQ(a.replies, (std::vector{engine::ServiceReply::Kind::LoginConfirmed, engine::ServiceReply::Kind::Achievements}));
    // The later reply arrived in the very frame the platform gave it, which makes 5 the last value
    // written.
    EXPECT_EQ(a.heardAt, 5);
    EXPECT_TRUE(asleep.replies.empty());
}

TEST_F(WorldFixture, WithoutAPlatformTheServicesAnswerAsNotThere) {
    makeWorld();
    // platform() gives an object to call even when none was supplied, so game code can ask without
    // checking first.
    engine::PlatformServices& none = world->platform();
    none.login();
    EXPECT_FALSE(none.loggedIn());
    EXPECT_FALSE(none.openUrl("https://example.com"));
    EXPECT_EQ(none.socialStatus(), engine::SocialStatus::Denied);
    // Frames must also run with no platform to take replies from.
    steps(2);
}
