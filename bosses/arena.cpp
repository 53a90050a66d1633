#include "bosses/arena.h"

#include "core/links.h"

namespace kestrava {

namespace {

constexpr double kArrivalShake = 100;
// The boss bar is first made at the view's top-left, where the ship's bar is; it then rides beside it.
constexpr double kBarLeft = 30, kBarTop = 130;
// The ship flies out upward once the boss has fallen, out of the view's reach.
constexpr double kShipLeaveSpeed = -15, kShipLeaveReach = 800;

}  // namespace

// ---- the boss body ------------------------------------------------------------------------------

void BossBody::declare(engine::Declare<BossBody>& d) {
    d.touching(&BossBody::touchesShip);
    d.touching(&BossBody::struckByPower);
}

void BossBody::touchesShip(oPlayer&) { hurtShip(g(), kContactDamage); }

bool BossBody::partTakes(const engine::Instance& projectile) const {
    const engine::Instance* spot = world().get(weakSpot());
    return spot && engine::overlaps(spot->shape(), projectile.shape());
}

void BossBody::struckByPower(oPowerProjectile& projectile) {
    if (partTakes(projectile)) return;
    spendPowerOnBoss(world(), projectile);
}

// ---- the arena's steps --------------------------------------------------------------------------

void bossArrives(engine::World& w) {
    w.forEach<oCollider>([](oCollider& c) { c.destroy(); });
    g(w).shake = kArrivalShake;
}

void holdView(engine::World& w, double groundSpeed) {
    if (!w.backgrounds().empty()) w.background(0).vspeed = groundSpeed;
    g(w).viewMovement = 0;
    w.forEach<oPlayer>([](oPlayer& p) { p.setVspeed(0); });
}

void darkenForBoss(engine::World& w) { w.create<oDarkenBoss>(10, 10); }

void createBossBar(engine::World& w, double fullHealth) {
    const engine::View& v = w.view();
    w.create<oHealthBoss>(v.x + kBarLeft, v.y + kBarTop).healthVar = fullHealth;
}

bool bossBeaten(const Globals& g) { return g.bossHealth <= 1; }

void spendPowerOnBoss(engine::World& w, oPowerProjectile& projectile) {
    g(w).bossHealth -= g(w).powerStrength;
    w.create(kindRef<oExplosion2>(), projectile.x, projectile.y);
    projectile.destroy();
}

void armourStopsBullet(engine::World& w, oPlayerBullet1& bullet) {
    engine::Instance* spark = w.create(kindRef<oSpark>(), bullet.x, bullet.y);
    if (spark) spark->imageXscale = spark->imageYscale = w.random().choose({0.1, 0.2, 0.3});
    bullet.destroy();
}

bool runBossDefeat(GameObject& part, const BossParts& parts) {
    engine::World& w = part.world();
    // One level end makes one win box: a second killing hit in the same frame finds it there.
    if (w.exists(kindRef<oWinBox>())) return false;
    w.create<oBossBlast>(part.x, part.y);
    w.forEach<oPlayer>([](oPlayer& p) {
        p.canDrag = 0;
        p.setVspeed(kShipLeaveSpeed);
        p.clampPos = kShipLeaveReach;
    });
    // The parts go before the win box opens: it suspends whatever lies outside the room's top screen,
    // and a suspended part would be missed here and stay for good.
    std::vector<engine::Vec2> bursts;
    for (const engine::KindId k : parts.exploded)
        w.forEach(k, [&](engine::Instance& i) {
            bursts.push_back({i.x, i.y});
            i.destroy();
        });
    for (const engine::Vec2 at : bursts) w.create(kindRef<oExplosion>(), at.x, at.y);
    for (const engine::KindId k : parts.removed) w.forEach(k, [](engine::Instance& i) { i.destroy(); });
    // The bar goes with the boss: the win box puts the ship's own bars away, and an empty boss bar
    // left alone over the box would read as a fight still on.
    w.forEach<oHealthBoss>([](oHealthBoss& bar) { bar.destroy(); });
    const engine::View& v = w.view();
    w.create(kindRef<oWinBox>(), v.x + kWinBoxLeft, v.y + kWinBoxBelowTop);
    w.create(kindRef<oWinStarsGenerator>(), v.x, v.y);
    return true;
}

// ---- the darkening ------------------------------------------------------------------------------

void oDarkenBoss::declare(engine::Declare<oDarkenBoss>& d) { d.depth(kDarkenDepth); }

void oDarkenBoss::onCreate() { timer[kFadeStart] = kHold; }

void oDarkenBoss::onTimer(int n) {
    if (n == kFadeStart) {
        timer[kFadeNext] = kFadeEvery;
    } else if (n == kFadeNext) {
        // Compared with a little room: fourteen steps of 0.05 from 0.8 must end at 0.1, not just above it.
        if (opacity > kLeast + 1e-9) {
            opacity -= kFadeStep;
            timer[kFadeNext] = kFadeEvery;
        } else {
            destroy();
        }
    }
}

void oDarkenBoss::onDrawAfter(engine::Draw& d) {
    const engine::View& v = view();
    d.setColour(engine::kBlack);
    d.setAlpha(opacity);
    d.rect(v.x - kMargin, v.y - kMargin, v.x + v.w + kMargin, v.y + v.h + kMargin);
    d.setAlpha(1);
}

void oDarkenBoss::describe(nlohmann::json& out) const { out["opacity"] = opacity; }

// ---- the boss bar -------------------------------------------------------------------------------

void oHealthBoss::declare(engine::Declare<oHealthBoss>& d) { d.sprite(sHealthBoss); }

void oHealthBoss::onEndStep() {
    if (const engine::Instance* bar = world().first(kindRef<oHealth>())) {
        x = bar->x + kBesideHealth;
        y = bar->y;
    }
}

double oHealthBoss::filledWidth() const {
    // A bar with no full health to measure against shows nothing rather than dividing by it.
    return healthVar > 0 ? kFullWidth * g().bossHealth / healthVar : 0;
}

void oHealthBoss::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    const double w = std::min(filledWidth(), kFullWidth);
    if (w <= 0) return;
    d.spritePart(spriteOf(sHealthBossFull), 0, {0, 0, w, kFullHeight}, x + kFillLeft, y + kFillTop);
}

void oHealthBoss::describe(nlohmann::json& out) const { out["healthVar"] = healthVar; }

// ---- the boss wall ------------------------------------------------------------------------------

void oBossWall::declare(engine::Declare<oBossWall>& d) {
    d.sprite(sBossWall);
    d.touching(&oBossWall::turnsBack);
}

void oBossWall::turnsBack(BossBody& body) {
    if (blocked) return;
    body.setHspeed(-body.hspeed());
    blocked = true;
    timer[0] = kBlock;
}

void oBossWall::onTimer(int n) {
    if (n == 0) blocked = false;
}

void oBossWall::describe(nlohmann::json& out) const { out["blocked"] = blocked; }

// ---- the burst ----------------------------------------------------------------------------------

void oBossBlast::declare(engine::Declare<oBossBlast>& d) {
    d.sprite(sBossBlast);
    d.depth(-25);  // over the level and its effects, under the darkening and the boxes
}

void oBossBlast::onCreate() {
    imageSpeed = 0.35;
    imageXscale = imageYscale = kScale;
}

void oBossBlast::onStep() {
    // Without its picture there is nothing to play, and it would never reach its end.
    if (!world().sprites().valid(sprite)) destroy();
}

KESTRAVA_BIND_KIND(BossBody)

void registerArenaKinds() {
    engine::kindOf<BossBody>();
    engine::kindOf<oDarkenBoss>();
    engine::kindOf<oHealthBoss>();
    engine::kindOf<oBossWall>();
    engine::kindOf<oBossBlast>();
}

}  // namespace kestrava
