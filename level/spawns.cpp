#include "level/spawns.h"

#include <stdexcept>

#include "engine/instance.h"
#include "engine/world.h"

namespace kestrava {

namespace {

// Where a schedule may put an enemy: well beyond the room's sides and the view's edges, never
// anywhere a number in the file could turn into nonsense.
constexpr double kReach = 100000;
constexpr double kFastest = 1000;    // pixels per frame along a path
constexpr long long kMostParts = 200;

// The values an action gives a new instance must be ones its object takes, or the action would
// quietly lose them; a bare instance (no creation run) answers that, as the room loader asks it.
void checkTakes(engine::KindId kind, std::initializer_list<const char*> values) {
    const auto& info = engine::Kinds::registry().info(kind);
    if (!info.make) throw std::runtime_error(info.name + " cannot be created by a schedule");
    auto probe = info.make();
    for (const char* v : values)
        if (!probe->setProperty(v, 0.0)) throw std::runtime_error(info.name + " has no value \"" + v + "\"");
}

EnemySpawn parseEnemy(const engine::ActionFields& f) {
    EnemySpawn s;
    s.kind = f.kind("object");
    s.x = f.number("x", -kReach, kReach);
    s.y = f.number("y", -kReach, kReach);
    s.mirror = f.number("mirror", -1, 1, -1);
    if (s.mirror != -1 && s.mirror != 1) throw std::runtime_error("field \"mirror\" is neither -1 nor 1");
    s.angle = f.number("angle", -360, 360, 0);
    s.path = f.pathNumber("path");
    s.speed = f.number("speed", 0, kFastest);
    return s;
}

engine::Instance* spawn(engine::World& w, const EnemySpawn& s) {
    engine::Instance* e = w.create(s.kind, s.x, w.view().y + s.y);
    if (!e) return nullptr;
    e->imageXscale = s.mirror;
    e->setProperty("ang", s.angle);
    e->setProperty("pName", static_cast<double>(s.path));
    e->setProperty("pSpeed", s.speed);
    return e;
}

}  // namespace

void scrEnemySpawn(engine::World& w, const EnemySpawn& s) { spawn(w, s); }

void scrSnakeSpawn(engine::World& w, const SnakeSpawn& s) {
    if (engine::Instance* e = spawn(w, s.head)) e->setProperty("noOfParts", static_cast<double>(s.parts));
}

void spawnBeside(engine::World& w, const BesideSpawn& s) {
    const engine::Instance* by = w.first(s.beside);
    if (!by) return;  // the boss has fallen: its children with it
    w.create(s.kind, by->x + s.dx, by->y + s.dy);
}

void defineScheduleVerbs(engine::ScheduleLibrary& schedules) {
    schedules.defineVerb<EnemySpawn>(
        "spawn",
        [](const engine::ActionFields& f) {
            EnemySpawn s = parseEnemy(f);
            checkTakes(s.kind, {"ang", "pName", "pSpeed"});
            return s;
        },
        [](engine::Instance& owner, const EnemySpawn& s) { scrEnemySpawn(owner.world(), s); });
    schedules.defineVerb<SnakeSpawn>(
        "spawnSnake",
        [](const engine::ActionFields& f) {
            SnakeSpawn s{parseEnemy(f), static_cast<int>(f.whole("parts", 0, kMostParts))};
            checkTakes(s.head.kind, {"ang", "pName", "pSpeed", "noOfParts"});
            return s;
        },
        [](engine::Instance& owner, const SnakeSpawn& s) { scrSnakeSpawn(owner.world(), s); });
    schedules.defineVerb<BesideSpawn>(
        "spawnBeside",
        [](const engine::ActionFields& f) {
            BesideSpawn s{f.kind("object"), f.kind("beside"), f.number("dx", -kReach, kReach),
                          f.number("dy", -kReach, kReach)};
            checkTakes(s.kind, {});
            return s;
        },
        [](engine::Instance& owner, const BesideSpawn& s) { spawnBeside(owner.world(), s); });
}

}  // namespace kestrava
