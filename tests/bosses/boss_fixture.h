// What the boss fights' tests share: a power projectile laid on a target, and the count of a kind
// alive, the instances the win box has suspended included.
#pragma once

#include <string_view>

#include "core/assets.h"
#include "core/shared_kinds.h"
#include "tests/enemies/enemy_fixture.h"

namespace bosstest {

struct BossFixture : enemytest::EnemyFixture {
    // A power projectile lying on the target: the two touch in the coming frame.
    kestrava::oPowerProjectile& projectileOn(double px, double py) {
        auto& p = world->create<kestrava::oPowerProjectile>(px, py);
        p.sprite = world->sprite(kestrava::sBoss1Bul);
        return p;
    }
    // Instances of a kind alive, the ones the win box has suspended included (it suspends all but the
    // room's top screen, and the fights are fought lower down).
    int alive(std::string_view name) {
        int n = 0;
        for (const engine::Instance* i : world->allInstances()) n += i->is(kind(name));
        return n;
    }
    bool won() { return alive("oWinBox") > 0; }
};

}  // namespace bosstest
