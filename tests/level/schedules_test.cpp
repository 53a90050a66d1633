// The levels' schedules as the game's data holds them: what each started schedule releases, that
// every enemy it releases flies through the view, where spawns lie as the view climbs, and that a
// level whose schedule is missing never starts.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "enemies/flyers.h"
#include "enemies/snakes.h"
#include "game/game.h"
#include "level/controller.h"
#include "level/spawns.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::EnemySpawn;
using kestrava::SnakeSpawn;

// A set of allowed numbers: every value from `lo` to `hi` when `range`, else just those two.
struct Allowed {
    double lo, hi;
    bool range;
    // With range set, both ends count: span(5, 9) takes 5, 7 and 9. Without it, just the two
    // numbers pass: either(6, 12) takes 6 and 12 but refuses 8.
    [[nodiscard]] bool has(double v) const { return range ? v >= lo && v <= hi : v == lo || v == hi; }
};
constexpr Allowed span(double lo, double hi) { return {lo, hi, true}; }
constexpr Allowed either(double a, double b) { return {a, b, false}; }
// For the rows whose schedules release no snake. Part counts are checked for snakes alone, so this
// value is not consulted there.
constexpr Allowed kNoParts{0, 0, false};

struct ScheduleRow {
    const char* controller;
    const char* schedule;
    int moments;  // at frames 0 … moments - 1, one action each
    // Kind name to number released. The whole map is compared, so a kind missing from the row
    // fails as surely as a wrong count.
    std::map<std::string, int> kinds;
    // The lowest and highest path number used, not a promise that each number between them is:
    // tLevel54 releases 11 enemies over 730 to 741, which is 12 numbers.
    int pathLo, pathHi;
    Allowed speeds, parts;
};

// The started schedules: moments, what they release, their path numbers, speeds and lengths.
const ScheduleRow kRows[] = {
    {"oLevel12", "tLevel12", 4, {{"oSnake11Head", 4}}, 18, 21, either(6, 10), span(3, 8)},
    {"oLevel13", "tLevel13", 22, {{"oMon2", 8}, {"oSnake11Head", 11}, {"oSnake2Head", 3}}, 34, 50, span(5, 9), span(5, 12)},
    {"oLevel14", "tLevel14", 21, {{"oMon2", 7}, {"oMon3", 5}, {"oSnake11Head", 9}}, 106, 126, span(4, 12), span(6, 15)},
    {"oLevelBoss1", "tBoss1", 6, {{"oSnake3Head", 6}}, 0, 5, either(6, 8), either(5, 6)},
    {"oLevel21", "tLevel21", 2, {{"oMon3", 1}, {"oMon11", 1}}, 821, 822, either(6, 6), kNoParts},
    {"oLevel22", "tLevel22", 10, {{"oMon11", 3}, {"oMon2", 1}, {"oMon3", 1}, {"oSnake11Head", 2}, {"oSnake2Head", 3}}, 184, 193, span(6, 10), either(6, 6)},
    {"oLevel23", "tLevel23", 19, {{"oMon11", 3}, {"oMon2", 3}, {"oMon3", 5}, {"oSnake11Head", 6}, {"oSnake2Head", 2}}, 194, 212, span(7, 12), either(6, 6)},
    {"oLevel24", "tLevel24", 26, {{"oMon11", 5}, {"oMon2", 1}, {"oMon3", 3}, {"oSnake11Head", 6}, {"oSnake2Head", 11}}, 247, 272, span(6, 8), either(5, 6)},
    {"oLevelBoss2", "tBoss2", 5, {{"oSnake3Head", 5}}, 148, 152, either(5, 6), either(6, 6)},
    {"oLevel31", "tLevel31", 3, {{"oMon2", 1}, {"oMon3", 2}}, 320, 322, either(6, 8), kNoParts},
    {"oLevel33", "tLevel33", 29, {{"oMon11", 7}, {"oMon2", 5}, {"oMon3", 8}, {"oSnake11Head", 5}, {"oSnake2Head", 4}}, 347, 375, either(6, 7), either(3, 5)},
    {"oLevel34", "tLevel34", 22, {{"oMon11", 6}, {"oMon2", 4}, {"oMon3", 5}, {"oSnake11Head", 4}, {"oSnake2Head", 3}}, 403, 424, span(6, 8), either(5, 5)},
    {"oLevelBoss3", "tBoss3", 6, {{"oSnake3Head", 6}}, 309, 314, either(6, 12), span(6, 8)},
    {"oLevel42", "tLevel42", 13, {{"oMon11", 6}, {"oMon2", 1}, {"oMon3", 4}, {"oSnake11Head", 1}, {"oSnake2Head", 1}}, 480, 491, span(6, 10), either(5, 5)},
    {"oLevel43", "tLevel43", 28, {{"oMon11", 9}, {"oMon2", 5}, {"oMon3", 4}, {"oSnake11Head", 7}, {"oSnake2Head", 3}}, 511, 542, span(6, 12), span(2, 8)},
    {"oLevel52", "tLevel52", 14, {{"oMon11", 3}, {"oMon2", 2}, {"oMon3", 5}, {"oSnake11Head", 2}, {"oSnake2Head", 2}}, 674, 687, span(6, 8), either(5, 5)},
    {"oLevel53", "tLevel53", 13, {{"oMon11", 4}, {"oMon2", 1}, {"oSnake11Head", 4}, {"oSnake2Head", 4}}, 709, 721, either(6, 7), either(5, 5)},
    {"oLevel54", "tLevel54", 11, {{"oMon3", 3}, {"oSnake11Head", 5}, {"oSnake2Head", 3}}, 730, 741, span(6, 9), either(5, 5)},
    // 5-5's snakes; the boss's fifteen children take the moments between them and come beside the
    // boss (tests/bosses/boss5_test.cpp follows them).
    {"oLevelBoss5", "tBoss5", 21, {{"oSnake3Head", 6}}, 653, 658, either(6, 7), span(5, 7)},
};

// One release, flattened out of its moment. For a plain enemy, parts stays 0 and snake stays
// false; for a snake, enemy is the head's row.
struct Spawn {
    long long frame;
    EnemySpawn enemy;
    int parts = 0;
    bool snake = false;
    [[nodiscard]] std::string kind() const { return engine::Kinds::registry().name(enemy.kind); }
};

// Lists the releases in the order of the schedule's moments. Rows are copied out, so the result
// does not depend on the schedule staying where it is.
std::vector<Spawn> spawnsOf(const engine::ScheduleLibrary& lib, const engine::Schedule& s) {
    const engine::VerbId spawn = lib.findVerb("spawn"), snake = lib.findVerb("spawnSnake"),
                         beside = lib.findVerb("spawnBeside");
    std::vector<Spawn> out;
    for (const auto& m : s.moments)
        for (const auto& a : m.actions) {
            // Children placed beside a boss are left out, which is why tBoss5 has 21 moments but
            // its row lists only six snakes.
            if (a.verb == beside) continue;
            // The verb is what tells the type of the row, and static_cast checks nothing at run
            // time. A new verb therefore needs its own branch with the matching type; an unknown
            // one is reported and its row is left untouched.
            if (a.verb == spawn) out.push_back({m.frame, *static_cast<const EnemySpawn*>(a.row.get())});
            else if (a.verb == snake) {
                const auto& row = *static_cast<const SnakeSpawn*>(a.row.get());
                out.push_back({m.frame, row.head, row.parts, true});
            } else ADD_FAILURE() << s.name << ": a moment of another verb";
        }
    return out;
}

// Each row of kRows runs every TEST_P below with a fixture of its own, so `schedules` is a fresh
// copy of the game's library each time.
class StartedSchedule : public playtest::PlayFixture, public ::testing::WithParamInterface<ScheduleRow> {};

TEST_P(StartedSchedule, ReleasesItsKindsWithinTheLevelsRanges) {
    const ScheduleRow& r = GetParam();
    const auto* level = kestrava::levelIdentity(r.controller);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->schedule, r.schedule);
    const auto id = schedules.find(r.schedule);
    ASSERT_NE(id, engine::kNoSchedule);
    const engine::Schedule& s = schedules.get(id);
    // This has to be an ASSERT: the rows all ask for at least two moments, so once it passes the
    // set of frames below cannot be empty and its first and last elements exist.
    ASSERT_EQ(static_cast<int>(s.moments.size()), r.moments);
    std::set<long long> frames;
    for (const auto& m : s.moments) {
        EXPECT_EQ(m.actions.size(), 1u) << "frame " << m.frame;
        frames.insert(m.frame);
    }
    EXPECT_EQ(frames.size(), s.moments.size()) << "one moment a frame";
    const bool boss5 = std::string(r.schedule) == "tBoss5";
    EXPECT_EQ(*frames.begin(), 0);
    // The frames are distinct, so a first of 0 and a last of one less than the count leave no room
    // for a gap: the two moments of tLevel21 can only be 0 and 1, the 21 of tBoss5 only 0 to 20.
    EXPECT_EQ(*frames.rbegin(), boss5 ? 20 : r.moments - 1) << "moments at consecutive frames from 0";

    std::map<std::string, int> kinds;
    std::set<int> paths;
    for (const Spawn& sp : spawnsOf(schedules, s)) {
        SCOPED_TRACE(sp.kind() + " at frame " + std::to_string(sp.frame));
        ++kinds[sp.kind()];
        paths.insert(sp.enemy.path);
        EXPECT_TRUE(r.speeds.has(sp.enemy.speed)) << sp.enemy.speed;
        // The verb and the kind must agree: a snake's head released by the plain verb would come
        // without a number of parts.
        EXPECT_EQ(sp.snake, sp.kind().starts_with("oSnake"));
        if (sp.snake) EXPECT_TRUE(r.parts.has(sp.parts)) << sp.parts;
        // The oMon2 of tLevel13 are the one exception: they are released with mirror 1 and angle
        // 180, where all other releases have -1 and 0.
        const bool turned = std::string(r.schedule) == "tLevel13" && sp.kind() == "oMon2";
        EXPECT_EQ(sp.enemy.mirror, turned ? 1 : -1);
        EXPECT_EQ(sp.enemy.angle, turned ? 180 : 0);
        // The row's y counts from the top of the view at the moment of release, so -500 is 500
        // pixels above the view and 1200 is inside its 1440.
        EXPECT_GE(sp.enemy.y, -500);
        EXPECT_LE(sp.enemy.y, 1200);
    }
    EXPECT_EQ(kinds, r.kinds);
    EXPECT_EQ(*paths.begin(), r.pathLo);
    EXPECT_EQ(*paths.rbegin(), r.pathHi);
}

// Every enemy a schedule releases flies wholly into the view at some time and has left play a little
// later, in a level that climbs as every level does (no ship: nothing shoots or rams them).
TEST_P(StartedSchedule, EveryEnemyItReleasesCrossesTheViewAndLeaves) {
    const ScheduleRow& r = GetParam();
    playtest::LevelRoom room;
    room.controller = r.controller;
    room.height = 80233;
    // The view starts at 78649, near the bottom of a very tall room. At the six pixels a frame
    // that ClimbTest measures, 2600 frames climb 15600 pixels, which leaves the view far below the
    // finish line at 600.
    room.view.y = 80233 - 864 - 720;
    room.shipY = room.view.y + 1184;
    play(room);
    // play() places a ship in every room it builds, so it can only be taken out afterwards, before
    // the first frame is stepped.
    ship()->destroy();
    struct Seen {
        std::string kind;
        int framesInView = 0;
    };
    // Keyed by serial, not by pointer, because most of what is counted here is gone before the
    // checks after the loop. The kind's name is kept as text for the same reason.
    std::map<long long, Seen> seen;
    std::set<long long> alive, shots;
    std::set<long long> eyesInSight;          // winged eyes that have been inside the view
    std::map<long long, int> shotsBeforeSight;  // by the winged eye that fired them
    const int kFrames = 2600;
    for (int f = 0; f < kFrames; ++f) {
        steps(1);
        // Refilled each frame, so after the loop it holds just the enemies still there in the last
        // one. `shots` is not cleared, so that a bullet is looked at only once.
        alive.clear();
        const engine::View& v = view();
        const auto inside = [&](double x, double y) { return x > v.x && x < v.x + v.w && y > v.y && y < v.y + v.h; };
        // A pass of its own before the bullets are judged: an eye that enters and fires in the
        // same frame already counts as seen, wherever the two stand in the list of instances.
        for (const engine::Instance* i : world->allInstances())
            if (i->is<kestrava::WingedEye>() && inside(i->x, i->y)) eyesInSight.insert(i->serial());
        for (const engine::Instance* i : world->allInstances()) {
            if (i->is<kestrava::oEnemyBullet>() && shots.insert(i->serial()).second) {
                // A new shot is the nearest winged eye's: it leaves from where the eye stands.
                const engine::Instance* by = nullptr;
                // Larger than any distance in the room, so the first eye met is taken. With no eye
                // left, `by` stays null and the shot is charged to nobody.
                double nearest = 1e300;
                for (const engine::Instance* e : world->allInstances())
                    if (e->is<kestrava::WingedEye>() && std::hypot(e->x - i->xstart, e->y - i->ystart) < nearest) {
                        nearest = std::hypot(e->x - i->xstart, e->y - i->ystart);
                        by = e;
                    }
                if (by && !eyesInSight.contains(by->serial())) ++shotsBeforeSight[by->serial()];
            }
            // A snake is followed by its head alone, so it counts as one release however many
            // parts it has.
            if (!i->is<kestrava::Flyer>() && !i->is<kestrava::SnakeHead>()) continue;
            alive.insert(i->serial());
            Seen& s = seen[i->serial()];
            s.kind = i->kindName();
            const engine::Rect b = i->shape().bounds();
            // The whole bounding box has to be inside, edges included, while an eye counts as in
            // sight as soon as its position is. The frames add up over the run and need not follow
            // each other.
            if (b.left >= v.x && b.top >= v.y && b.right <= v.x + v.w && b.bottom <= v.y + v.h) ++s.framesInView;
        }
    }
    int released = 0;
    for (const auto& [k, n] : r.kinds) released += n;
    // Compares with the sum of the row's counts, 8 + 11 + 3 = 22 for tLevel13. A release that
    // never came, or an extra flyer or snake head, shows up here.
    EXPECT_EQ(static_cast<int>(seen.size()), released);
    int n = 0;
    for (const auto& [serial, s] : seen) EXPECT_GE(s.framesInView, 60) << s.kind << " #" << n++ << " barely shows";
    EXPECT_TRUE(alive.empty()) << alive.size() << " still flying after " << kFrames << " frames";
    // An eye that comes in from beside the view at a height inside it may open fire as it enters, but
    // none keeps firing from out of sight while it waits beside the view for its turn.
    for (const auto& [serial, shotsFired] : shotsBeforeSight)
        EXPECT_LE(shotsFired, 1) << seen[serial].kind << " fired " << shotsFired << " shots before it came into sight";
}

// Test names must be unique and free of punctuation; the schedule names are both.
INSTANTIATE_TEST_SUITE_P(Levels, StartedSchedule, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.schedule); });

// There are two ways to release nothing: a schedule that exists but has no moments, and a level
// that names no schedule at all.
TEST(Schedules, TheLevelsThatStartNoneOrAnEmptyOneReleaseNothing) {
    const auto& lib = gametest::gameData().schedules;
    for (const char* name : {"tLevel41", "tLevel51"}) {
        const auto id = lib.find(name);
        ASSERT_NE(id, engine::kNoSchedule) << name;
        EXPECT_TRUE(lib.get(id).moments.empty()) << name;
    }
    for (const char* c : {"oLevel11", "oLevel32", "oLevel44"}) EXPECT_TRUE(kestrava::levelIdentity(c)->schedule.empty());
}

// ---- spawns as the view climbs ---------------------------------------------------------------------------

struct ClimbTest : playtest::PlayFixture {};

TEST_F(ClimbTest, ASpawnAtFrame20Lies120PixelsHigherThanTheSameAtFrame0) {
    // The game's schedules are replaced before play() hands the library to the world. The new
    // library knows no verbs, so they have to be defined again before findVerb can find "spawn".
    schedules = engine::ScheduleLibrary{};
    kestrava::defineScheduleVerbs(schedules);
    const auto mon3 = engine::Kinds::registry().find("oMon3");
    const EnemySpawn s{mon3, 300, 200, -1, 0, 905, 6};
    engine::Schedule t;
    // The name is what ties the schedule to the room: oLevel12 starts the one called tLevel12.
    t.name = "tLevel12";
    t.moments = {{0, {engine::ScheduleLibrary::action(schedules.findVerb("spawn"), s)}},
                 {20, {engine::ScheduleLibrary::action(schedules.findVerb("spawn"), s)}}};
    schedules.add(t);
    playtest::LevelRoom r;
    r.controller = "oLevel12";
    play(r);
    std::map<long long, double> made;  // where each one was created, by serial
    for (int f = 0; f < 22; ++f) {
        steps(1);
        // emplace keeps the first entry for a serial, and ystart is where the instance was
        // created, so later movement along the path does not change the result.
        world->forEach(mon3, [&](engine::Instance& i) { made.emplace(i.serial(), i.ystart); });
    }
    ASSERT_EQ(made.size(), 2u);
    // The map is in serial order, so begin() is the one from frame 0. Twenty frames at six pixels
    // make 120, and the difference is positive because y grows downwards.
    EXPECT_EQ(made.begin()->second - made.rbegin()->second, 120);
}

// ---- a missing schedule stops the game ---------------------------------------------------------------

TEST(Schedules, ALevelWhoseScheduleIsMissingStopsTheGameAtLoadNamingIt) {
    engine::ScheduleLibrary lib;
    // Each level's schedule is added empty, except one. Being present is enough for the check, as
    // the last line of the test confirms.
    for (const auto& l : kestrava::levelIdentities())
        if (!l.schedule.empty() && l.schedule != "tLevel33") lib.add({std::string(l.schedule), {}});
    try {
        kestrava::checkLevelSchedules(lib, "data/schedules.json");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "data/schedules.json: no schedule \"tLevel33\" (started by oLevel33)");
    }
    lib.add({"tLevel33", {}});
    EXPECT_NO_THROW(kestrava::checkLevelSchedules(lib, "data/schedules.json"));
}

TEST(Schedules, AMissingSchedulesOrPathsFileStopsTheGameAtLoadNamingIt) {
    const auto root = gametest::scratchFolder("kestrava-data");
    std::filesystem::create_directories(root / "data");
    std::filesystem::copy_file(std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/paths.json", root / "data/paths.json");
    // The folder starts with paths.json alone. The end of the first round removes it, so in the
    // second both files are missing and the error has to name paths.json, the one the loader must
    // then complain of first.
    for (const char* missing : {"schedules.json", "paths.json"}) {
        kestrava::GameData data;
        try {
            kestrava::loadGameData(data, {root.string(), KESTRAVA_BINARY_DIR});
            // Not FAIL, which would return at once and leave out the second round and the removal
            // of the folder.
            ADD_FAILURE() << "no error without " << missing;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("data/") + missing), std::string::npos) << e.what();
        }
        // In the second round the file is already gone; remove then returns false and does not
        // throw.
        std::filesystem::remove(root / "data/paths.json");
    }
    std::filesystem::remove_all(root);
}

}  // namespace
