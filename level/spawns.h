// What a level's schedule does: the three kinds of action its moments hold, each read from
// data/schedules.json into a row when the game starts (data/README.md gives the fields).
//   "spawn"       scrEnemySpawn: a flying monster on its path
//   "spawnSnake"  scrSnakeSpawn: a snake head with its number of segments
//   "spawnBeside" an object made beside the first instance of another (the boss-5 children)
#pragma once

#include "engine/kinds.h"
#include "engine/schedule.h"

namespace engine {
class Instance;
class World;
}  // namespace engine

namespace kestrava {

// A spawned enemy's values. `y` is counted from the view's top edge, taken when the action runs.
struct EnemySpawn {
    engine::KindId kind = engine::kNoKind;
    double x = 0, y = 0;
    double mirror = -1;  // the horizontal scale: -1 draws the enemy mirrored left-right
    double angle = 0;    // `ang`: what the enemy takes off its flight direction to get its drawing angle
    int path = 0;        // `pName`
    double speed = 0;    // `pSpeed`
};

struct SnakeSpawn {
    EnemySpawn head;
    int parts = 0;  // `noOfParts`: body segments between head and tail
};

struct BesideSpawn {
    engine::KindId kind = engine::kNoKind;
    engine::KindId beside = engine::kNoKind;
    double dx = 0, dy = 0;  // from the first instance of `beside`
};

void scrEnemySpawn(engine::World& w, const EnemySpawn& s);
void scrSnakeSpawn(engine::World& w, const SnakeSpawn& s);
void spawnBeside(engine::World& w, const BesideSpawn& s);

// Declares the three verbs; the schedules are read after this, with every kind registered.
void defineScheduleVerbs(engine::ScheduleLibrary& schedules);

}  // namespace kestrava
