// Enemies in a level built on the real game's data: a level-1-1 controller, the ship, the colliders
// and a finish line (the level tests' fixture), plus helpers to place enemies by their rule names,
// count what is on the field and hit things with player bullets.
#pragma once

#include <string_view>

#include "engine/kinds.h"
#include "player/fire.h"
#include "tests/level/play_fixture.h"

namespace enemytest {

struct EnemyFixture : playtest::PlayFixture {
    // Left of the ship's line of fire (x 576) and well inside the opening view (top 8800).
    static constexpr double kAsideX = 300, kAsideY = 9300;

    static engine::KindId kind(std::string_view name) {
        const engine::KindId k = engine::Kinds::registry().find(name);
        EXPECT_NE(k, engine::kNoKind) << name << " is not a kind of the game";
        return k;
    }
    engine::Instance& place(std::string_view name, double x = kAsideX, double y = kAsideY) {
        engine::Instance* i = world->create(kind(name), x, y);
        EXPECT_NE(i, nullptr) << name;
        return *i;
    }
    int count(std::string_view name) { return world->count(kind(name)); }

    // A player bullet laid right on the target: it touches it in the coming frame.
    kestrava::oPlayerBullet1& bulletOn(const engine::Instance& target) {
        auto& b = world->create<kestrava::oPlayerBullet1>(target.x, target.y);
        b.imageAngle = 0;
        return b;
    }
    // One hit on the target, taken in one frame.
    void hit(const engine::Instance& target) {
        bulletOn(target);
        steps(1);
    }
};

}  // namespace enemytest
