// The level schedules' three actions, read from a file and run in the owner's name.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/instance.h"
#include "level/spawns.h"
#include "tests/engine/fixture.h"

namespace {

// A flier that keeps the values a schedule gives it.
struct oTestFlier : engine::Instance {
    KIND(oTestFlier, engine::Instance)
public:
    // The -1 marks a value that was never given, which is how a test sees that a plain enemy gets
    // no noOfParts.
    double ang = -1, pName = -1, pSpeed = -1, noOfParts = -1;
    bool setProperty(std::string_view name, const engine::PropertyValue& v) override {
        double* slot = name == "ang" ? &ang : name == "pName" ? &pName : name == "pSpeed" ? &pSpeed
                     : name == "noOfParts" ? &noOfParts : nullptr;
        // Returning false tells the caller that the kind has no value of that name.
        if (!slot) return false;
        *slot = std::get<double>(v);
        return true;
    }
};
// Takes no path values of its own, so it serves both as the boss to stand beside and as a kind
// that a path spawn must refuse.
struct oTestBoss : engine::Instance {
    KIND(oTestBoss, engine::Instance)
};
struct oTestChild : engine::Instance {
    KIND(oTestChild, engine::Instance)
};
struct oTestOwner : engine::Instance {
    KIND(oTestOwner, engine::Instance)
};

struct SpawnTest : enginetest::WorldFixture {
    std::string file = (folder / "schedules.json").string();

    // The files refer to kinds, paths and verbs by name, so all of them have to be known before
    // load() reads one.
    SpawnTest() {
        engine::kindOf<oTestFlier>();
        engine::kindOf<oTestBoss>();
        engine::kindOf<oTestChild>();
        engine::kindOf<oTestOwner>();
        paths.add("18", engine::Path({{0, 0}, {0, -100}}, false, false));
        kestrava::defineScheduleVerbs(schedules);
    }
    void load(const std::string& actions) {
        // Wraps the actions in a single moment at frame 0 of a schedule tTest. The stream is a
        // temporary, closed at the end of this statement, so the file is complete when it is read
        // on the next line.
        std::ofstream(file) << R"({"schedules": {"tTest": [{"frame": 0, "actions": [)" + actions + "]}]}}";
        schedules.load(file, paths);
    }
    std::vector<oTestFlier*> fliers() {
        std::vector<oTestFlier*> out;
        world->forEach<oTestFlier>([&](oTestFlier& f) { out.push_back(&f); });
        return out;
    }
};

TEST_F(SpawnTest, EnemiesAndSnakesGetTheirValuesBelowTheViewTopOfTheMoment) {
    load(R"({"do": "spawn", "object": "oTestFlier", "x": -100, "y": 300, "path": 18, "speed": 8},
            {"do": "spawn", "object": "oTestFlier", "x": 550, "y": -300, "mirror": 1, "angle": 180, "path": 18, "speed": 5},
            {"do": "spawnSnake", "object": "oTestFlier", "x": 1252, "y": -100, "path": 18, "speed": 10, "parts": 8})");
    auto& w = makeWorld(1152, 20000);
    w.view().y = 9000;
    // The schedule is started with the view at 9000 but its moment runs in the step after the view
    // has moved, so the two tops give different results.
    w.create<oTestOwner>(0, 0).startSchedule(schedules.find("tTest"));
    w.view().y = 8994;  // the view climbs before the moment's frame
    steps(1);
    const auto made = fliers();
    ASSERT_EQ(made.size(), 3u);
    struct Want {
        double x, y, xscale, ang, pName, pSpeed, noOfParts;
    };
    // Each y is the row's y added to 8994: 300 gives 9294, -300 gives 8694 and -100 gives 8894.
    // Had the top at the start been used, the first would be 9300. The first and third rows leave
    // out mirror and angle and get -1 and 0.
    const Want want[] = {{-100, 9294, -1, 0, 18, 8, -1}, {550, 8694, 1, 180, 18, 5, -1}, {1252, 8894, -1, 0, 18, 10, 8}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->x, want[i].x);
        EXPECT_EQ(made[i]->y, want[i].y);
        EXPECT_EQ(made[i]->imageXscale, want[i].xscale);
        EXPECT_EQ(made[i]->ang, want[i].ang);
        EXPECT_EQ(made[i]->pName, want[i].pName);
        EXPECT_EQ(made[i]->pSpeed, want[i].pSpeed);
        EXPECT_EQ(made[i]->noOfParts, want[i].noOfParts);
    }
}

TEST_F(SpawnTest, ABossChildComesBesideTheBossAndNotWithoutIt) {
    load(R"({"do": "spawnBeside", "object": "oTestChild", "beside": "oTestBoss", "dx": 320, "dy": -140})");
    auto& w = makeWorld();
    auto& boss = w.create<oTestBoss>(100, 700);
    auto& owner = w.create<oTestOwner>(0, 0);
    owner.startSchedule(schedules.find("tTest"));
    steps(1);
    ASSERT_EQ(w.count<oTestChild>(), 1);
    // The offsets are added to the boss's position: 100 + 320 = 420 across and 700 - 140 = 560
    // down. The owner at 0, 0 plays no part in it.
    EXPECT_EQ(w.first<oTestChild>()->x, 420);
    EXPECT_EQ(w.first<oTestChild>()->y, 560);

    boss.destroy();
    owner.startSchedule(schedules.find("tTest"));
    steps(1);
    EXPECT_EQ(owner.schedule(), engine::kNoSchedule);  // the moment has run
    // Still the child of the first run. Without the check above, an unchanged count could also
    // mean that the moment had not come yet.
    EXPECT_EQ(w.count<oTestChild>(), 1);
}

// The name becomes part of the test's name, so it keeps to letters, digits and underscores. The
// message is only a part of the error's text, which may say more around it.
struct BadSpawn {
    const char* name;
    const char* action;
    const char* message;
};

struct BadSpawnTest : SpawnTest, ::testing::WithParamInterface<BadSpawn> {};

TEST_P(BadSpawnTest, StopsTheLoad) {
    try {
        // The error has to come while the file is read: no world is made here and no schedule is
        // started.
        load(GetParam().action);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The actions are otherwise well formed, so that the expected message can be put down to one
// fault. An absent mirror is accepted elsewhere, but a 0 is not, and a snake has no default number
// of parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpawnTest,
    ::testing::Values(
        BadSpawn{"kind_without_path_values", R"({"do": "spawn", "object": "oTestBoss", "x": 0, "y": 0, "path": 18, "speed": 5})",
                 R"(oTestBoss has no value "ang")"},
        BadSpawn{"mirror_not_a_side", R"({"do": "spawn", "object": "oTestFlier", "x": 0, "y": 0, "mirror": 0, "path": 18, "speed": 5})",
                 R"(field "mirror" is neither -1 nor 1)"},
        BadSpawn{"snake_without_parts", R"({"do": "spawnSnake", "object": "oTestFlier", "x": 0, "y": 0, "path": 18, "speed": 5})",
                 R"(no field "parts")"},
        BadSpawn{"speed_beyond_reason", R"({"do": "spawn", "object": "oTestFlier", "x": 0, "y": 0, "path": 18, "speed": 1e300})",
                 R"(field "speed" is out of range)"},
        BadSpawn{"beside_nothing_known", R"({"do": "spawnBeside", "object": "oTestBoss", "beside": "oBossOfNothing", "dx": 0, "dy": 0})",
                 R"(no such object "oBossOfNothing")"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
