#include "enemies/snakes.h"

#include <cmath>
#include <map>
#include <memory>

#include "core/assets.h"
#include "core/shared_kinds.h"
#include "enemies/effects.h"

namespace kestrava {

namespace {

// A snake winds over the ground and under the ship's fire, the head on top and each part a little
// beneath the one in front of it, so the chain reads as one body.
constexpr double kHeadDepth = 3, kPartDepth = 3.2, kPartStep = 0.001;

using G = Globals;

// The heads, in the order of the game's snake table.
// name              picture         health         repeats body              thinning parts                                      tail
constexpr SnakeKind kSnakes[] = {
    {"oSnake11Head",  sSnake11Head,  &G::snakeMo1H, false, "oSnake11Body1", 0, {nullptr, nullptr, nullptr},                        "oSnake11Tail"},
    {"oSnake11Head2", sSnake11Head,  &G::snakeMo1H, true,  "oSnake11Body1", 0, {nullptr, nullptr, nullptr},                        "oSnake11Tail"},
    {"oSnake2Head",   sSnake2Head,   &G::snakeMo2H, false, "oSnake2Body1",  0, {nullptr, nullptr, nullptr},                        "oSnake2Tail"},
    {"oSnake2Head2",  sSnake2Head,   &G::snakeMo2H, true,  "oSnake2Body1",  0, {nullptr, nullptr, nullptr},                        "oSnake2Tail"},
    {"oSnake3Head",   sSnake3Head,   &G::snakeMo2H, false, "oSnake3Body1",  3, {"oSnake3Body2", "oSnake3Body3", "oSnake3Body4"}, "oSnake3Tail"},
};

// The parts and the gap each keeps behind its leader. The second snake's tail and the third snake's
// thinning parts close up a little toward the tail, as their pictures shrink.
constexpr SnakeLink kLinks[] = {
    {"oSnake11Body1", 75}, {"oSnake11Tail", 63},
    {"oSnake2Body1", 85},  {"oSnake2Tail", 70},
    {"oSnake3Body1", 30},  {"oSnake3Body2", 28}, {"oSnake3Body3", 24}, {"oSnake3Body4", 20}, {"oSnake3Tail", 15},
};

constexpr bool same(std::string_view a, std::string_view b) { return a == b; }
constexpr bool isLink(const char* name) {
    for (const SnakeLink& l : kLinks)
        if (same(l.name, name)) return true;
    return false;
}
// Every part a head makes is a member of the parts' family, and every part has its picture sX.
constexpr bool rowsInFamily() {
    for (const SnakeKind& k : kSnakes) {
        if (!isLink(k.body) || !isLink(k.tail) || !k.picture) return false;
        for (int i = 0; i < k.taperCount; ++i)
            if (!isLink(k.taper[static_cast<std::size_t>(i)])) return false;
    }
    for (const SnakeLink& l : kLinks)
        if (!pictureOf(l.name)) return false;
    return true;
}
static_assert(rowsInFamily(), "a snake's part that is not in the parts' family, or a part without its picture");

}  // namespace

// ---- the parts --------------------------------------------------------------------------------------------

void SnakePart::onCreate() {
    oEnemyL1::onCreate();
    if (link_) gapVar = link_->gap;
}

void SnakePart::onEndStep() {
    const engine::Instance* leader = world().get(follow);
    // A part whose leader is gone takes the rest of the chain behind it with it.
    if (!leader) {
        destroy();
        return;
    }
    const double dx = leader->x - x, dy = leader->y - y;
    if (std::hypot(dx, dy) > gapVar) {
        setDirection(engine::pointDirection(x, y, leader->x, leader->y));
        double c = 0, s = 0;  // the gap's step back along the new heading, as lengthdirX and lengthdirY give it
        engine::dcosSin(direction(), c, s);
        x = leader->x - gapVar * c;
        y = leader->y - -gapVar * s;
    }
    imageAngle = direction() - 90;
}

void SnakePart::onBulletHit(oPlayerBullet1& bullet) {
    if (auto* head = world().get<SnakeHead>(headVar)) {
        // Only a hit on the head itself kills.
        if (head->shooterHealth > 1) {
            head->shooterHealth -= g().playerBulStrength;
            flashHit();
        }
    } else {
        create<oExplosion>(x, y);
    }
    consumeBullet(bullet);
}

bool SnakePart::countsHits() const {
    const auto* head = world().get<SnakeHead>(headVar);
    return head && head->shooterHealth > 1;
}

void SnakePart::onPowerKill() {
    create<oExplosion>(x, y);
    if (auto* head = world().get<SnakeHead>(headVar)) head->timer[SnakeHead::kFallApart] = 1;
}

void SnakePart::onRam(oPlayer&) {
    if (spent) return;
    spent = true;
    hurtShip(g(), kRamDamage);
    create<oExplosion>(x, y);
    if (auto* head = world().get<SnakeHead>(headVar)) {
        head->spend();
        head->timer[SnakeHead::kFallApart] = 1;
    }
}

void SnakePart::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    out["gapVar"] = gapVar;
    out["spent"] = spent;
}

// ---- the head -------------------------------------------------------------------------------------------

void SnakeHead::onCreate() {
    oEnemyL1::onCreate();
    if (!kind_) return;
    loop_ = audio().play(sndSnake, true);
    looping_ = true;
    noOfParts = kDefaultParts;
    shooterHealth = g().*kind_->health;
    // The spawner's path, speed and length come after this and before the first frame.
    timer[kBuild] = 1;
}

bool SnakeHead::setProperty(std::string_view name, const engine::PropertyValue& value) {
    if (name == "noOfParts") {
        const double* number = std::get_if<double>(&value);
        if (!number) return false;
        noOfParts = *number;
        return true;
    }
    return spawn.take(name, value);
}

void SnakeHead::buildChain() {
    spawn.travel.start(*this, kind_->repeatsPath ? engine::PathEnd::Continue : engine::PathEnd::Stop);
    engine::Handle leader = handle();
    int place = 0;
    auto add = [&](engine::KindId kind) -> bool {
        auto* part = static_cast<SnakePart*>(world().create(kind, x, y));
        if (!part) return false;
        part->follow = leader;
        part->headVar = handle();
        part->depth = kPartDepth + kPartStep * place++;
        leader = part->handle();
        chain.push_back(leader);
        return true;
    };
    for (int i = 0; i < static_cast<int>(noOfParts); ++i)
        if (add(made_.body)) parts.push_back(leader);
    for (int i = 0; i < kind_->taperCount; ++i) add(made_.taper[static_cast<std::size_t>(i)]);
    // With no body part at all the tail follows the head itself.
    add(made_.tail);
}

void SnakeHead::onStep() { imageAngle = direction() - 90; }

void SnakeHead::onTimer(int n) {
    if (!kind_) return;
    switch (n) {
        case kBuild: buildChain(); break;
        case kFallApart: fallApart(); break;
        default: oEnemyL1::onTimer(n);
    }
}

void SnakeHead::fallApart() {
    for (engine::Handle h : parts)
        if (engine::Instance* part = world().get(h)) {
            create<oExplosion>(part->x, part->y);
            part->destroy();
        }
    destroy();
}

void SnakeHead::spend() {
    spent = true;
    for (engine::Handle h : chain)
        if (auto* part = world().get<SnakePart>(h)) part->spent = true;
}

void SnakeHead::onBulletHit(oPlayerBullet1& bullet) {
    if (shooterHealth > 1) {
        takeHit();
    } else {
        // Every bullet that finds it at its last breath counts, two in one frame included.
        addScore(kReward);
        audio().play(sndShooterBlast);
        create<oExplosion>(x, y);
        timer[kFallApart] = 1;
    }
    consumeBullet(bullet);
}

void SnakeHead::onPowerKill() {
    addScore(kReward);
    audio().play(sndShooterBlast);
    create<oExplosion>(x, y);
    fallApart();
}

void SnakeHead::onRam(oPlayer&) {
    if (spent) return;
    spend();
    hurtShip(g(), kRamDamage);
    audio().play(sndShooterBlast);
    create<oExplosion>(x, y);
    fallApart();
}

void SnakeHead::onPathEnd() {
    if (kind_ && kind_->repeatsPath) return;
    for (engine::Handle h : parts)
        if (engine::Instance* part = world().get(h)) part->destroy();
    destroy();
}

void SnakeHead::onDestroy() {
    if (looping_) audio().stop(loop_);
    looping_ = false;
}

void SnakeHead::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    spawn.describe(out);
    out["noOfParts"] = noOfParts;
    out["parts"] = parts.size();
}

// ---- the rows and registration ----------------------------------------------------------------------------

const SnakeKind* snakeKind(std::string_view name) {
    for (const SnakeKind& k : kSnakes)
        if (k.name == name) return &k;
    return nullptr;
}

const SnakeLink* snakeLink(std::string_view name) {
    for (const SnakeLink& l : kLinks)
        if (l.name == name) return &l;
    return nullptr;
}

void registerSnakeKinds() {
    auto& kinds = engine::Kinds::registry();
    if (kinds.find(kSnakes[0].name) != engine::kNoKind) return;
    auto member = [&](engine::KindId base, const char* name, engine::SpriteRef picture, double depth, auto make) {
        return kinds.addDrawnMember(name, base, make, picture, depth);
    };
    std::map<std::string_view, engine::KindId> parts;
    const engine::KindId partBase = engine::kindOf<SnakePart>();
    kinds.info(partBase).make = nullptr;
    for (const SnakeLink& l : kLinks)
        parts[l.name] = member(partBase, l.name, pictureOf(l.name), kPartDepth, [&l] { return std::make_unique<SnakePart>(&l); });
    const engine::KindId headBase = engine::kindOf<SnakeHead>();
    kinds.info(headBase).make = nullptr;
    for (const SnakeKind& k : kSnakes) {
        SnakeChainKinds made{parts.at(k.body), {}, parts.at(k.tail)};
        for (int i = 0; i < k.taperCount; ++i)
            made.taper[static_cast<std::size_t>(i)] = parts.at(k.taper[static_cast<std::size_t>(i)]);
        member(headBase, k.name, k.picture, kHeadDepth, [&k, made] { return std::make_unique<SnakeHead>(&k, made); });
    }
    kinds.markDirty();
}

}  // namespace kestrava
