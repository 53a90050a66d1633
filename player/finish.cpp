#include "player/finish.h"

#include "core/links.h"
#include "core/shared_kinds.h"
#include "player/ship.h"

namespace kestrava {

namespace {
// The ship out-climbs the view by this much once it leaves, up to this far above the top limit.
constexpr double kLeaveBoost = 12, kLeaveReach = 800;
constexpr int kLeaveFrames = 600;
}  // namespace

void oFinish::declare(engine::Declare<oFinish>& d) {
    d.sprite(sFinish);
    d.depth(10);  // painted on the level, so the ship and its flame fly over it
}

void oFinish::onCreate() { create<oFin>(x, y); }

void oFin::declare(engine::Declare<oFin>& d) {
    d.sprite(sFinish);
    d.touching(&oFin::comesIntoView);
}

void oFin::comesIntoView(oCollider&) {
    world().forEach<oPlayer>([](oPlayer& p) { p.timer[oPlayer::kCheerFace] = 1; });
    timer[kSendOut] = kSendOutFrames;
    timer[kWinBox] = kWinBoxFrames;
    timer[kClearShots] = 1;
    // Without the view-top collider this can happen only once.
    world().forEach<oCollider>([](oCollider& c) { c.destroy(); });
}

void oFin::onTimer(int n) {
    switch (n) {
        case kSendOut:
            world().forEach<oPlayer>([&](oPlayer& p) {
                p.clampPos = kLeaveReach;
                p.canDrag = 0;
                p.canPlayerShoot = 0;
                p.timer[oPlayer::kLeave] = kLeaveFrames;
                p.setVspeed(-(g().viewMovement + kLeaveBoost));
            });
            audio().play(sndHeroShout);
            return;
        case kWinBox: {
            const engine::View& v = view();
            world().create(kindRef<oWinBox>(), v.x + kWinBoxLeft, v.y + kWinBoxBelowTop);
            world().create(kindRef<oWinStarsGenerator>(), v.x, v.y);
            return;
        }
        case kClearShots:
            world().forEach<oShooterBullet>([](oShooterBullet& s) { s.destroy(); });
            timer[kClearShots] = 1;
            return;
        default: return;
    }
}

KESTRAVA_BIND_KIND(oFinish)

}  // namespace kestrava
