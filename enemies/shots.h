// Enemy shots: the common kind that every shot of the monsters, turrets, flyers, snakes and traps
// belongs to (the ship's hurt face and the finish line react to it), the flyers' aimed shot, the
// ring shooter's slowing ring shot, the shot box that bounds them all, and the body that swallows
// player bullets.
#pragma once

#include "core/shared_kinds.h"

namespace kestrava {

// The shot box: a shot outside it has left play. It reaches much further to the right and below the
// view than to the left and above, and uses the room's width and a fixed view height. A few shots
// use a tighter margin on the right and below.
struct ShotBox {
    static constexpr double kAboveLeft = 24, kMargin = 300;
    [[nodiscard]] static bool outside(const engine::View& v, double x, double y, double margin = kMargin) {
        return x < v.x - kAboveLeft || x > v.x + kRoomWidth + margin || y < v.y - kAboveLeft ||
               y > v.y + kMenuRoomHeight + margin;
    }
};

// The flyers' aimed shot: sets off at 8 pixels per frame toward where the ship is when it is fired,
// never steers, and flies on past that point.
class oEnemyBullet : public oShooterBullet {
    KIND(oEnemyBullet, oShooterBullet)
public:
    static constexpr double kSpeed = 8, kDamage = 5;
    static void declare(engine::Declare<oEnemyBullet>& d);
    void onCreate() override;
    void onStep() override { fly(); }

private:
    void hitShip(oPlayer&) { strike(kDamage); }
};

// The ring shooter's shot: its maker gives it speed 15 and a direction; it slows by 1 every 10
// frames down to 6 and lives 180 frames at most.
class oMonsterShootingBullet : public oShooterBullet {
    KIND(oMonsterShootingBullet, oShooterBullet)
public:
    static constexpr double kStartSpeed = 15, kLeastSpeed = 6;
    static constexpr int kSlowEvery = 10, kLifetime = 180;
    static void declare(engine::Declare<oMonsterShootingBullet>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onStep() override { fly(); }

private:
    void hitShip(oPlayer&);
};

// A body that swallows player bullets: the bullet nearest to it goes invisible and removes itself 60
// frames after it last overlapped the body, flying on meanwhile, and still counting as a bullet for
// whatever else it meets. Now and then a small blast marks the swallowing.
class oBoss : public GameObject {
    KIND(oBoss, GameObject)
public:
    static constexpr int kHidden = 60;
    static void declare(engine::Declare<oBoss>& d);

private:
    void swallow(oPlayerBullet1&);
};

void registerShotKinds();

}  // namespace kestrava
