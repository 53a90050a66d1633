/*
 * Drives the ground monsters and their eyes from two tables and runs the ring shooter on top of
 * them. Registration turns each row into a kind whose factory hands that row to the shared class.
 * A monster makes its eyes as separate objects when it is created and keeps their handles, so that
 * its removal can take them along. The ring shooter brings a row of its own without eyes, and adds
 * a contact that arms it and a timer that repeats its rings.
 */
#include "enemies/monsters.h"

#include <string>
#include <string_view>

#include "core/shared_kinds.h"
#include "enemies/shots.h"

namespace kestrava {

namespace {

// Ground monsters lie on the ground, under everything that flies; their eyes sit just above them.
constexpr double kMonsterDepth = 20, kEyeDepth = 19;

// The registered factories hold references to the rows of both tables, so the tables must outlive
// the registry's use of them.
constexpr EyeKind kEyes[] = {
    {"oMonster1Eye",  sMonster1Eye,  EyeLook::LowerHalf},
    {"oMonster2Eye",  sMonster2Eye,  EyeLook::Ship},
    {"oMonster21Eye", sMonster21Eye, EyeLook::Ship},
    {"oMonster22Eye", sMonster22Eye, EyeLook::Ship},
    {"oMonster31Eye", sMonster31Eye, EyeLook::Ship},
    {"oMonster32Eye", sMonster32Eye, EyeLook::Ship},
    {"oMonster41Eye", sMonster41Eye, EyeLook::Ship},
    {"oMonster51Eye", sMonster51Eye, EyeLook::Ship},
    {"oMonster52Eye", sMonster52Eye, EyeLook::Ship},
    {"oMonster61Eye", sMonster61Eye, EyeLook::Ship},
    {"oMonster62Eye", sMonster62Eye, EyeLook::Ship},
    {"oMonster71Eye", sMonster71Eye, EyeLook::Ship},
    {"oMonster72Eye", sMonster72Eye, EyeLook::Ship},
};

// The first monster of each pair takes `monster1H`, the second `monster2H`.
constexpr MonsterKind kMonsters[] = {
    {"oMonster1",  sMonster1,  &Globals::monster1H, 0, 1, {{{"oMonster1Eye", 0, -6}}}},
    {"oMonster2",  sMonster2,  &Globals::monster2H, 0, 1, {{{"oMonster2Eye", 0, +4}}}},
    {"oMonster21", sMonster21, &Globals::monster1H, 0, 1, {{{"oMonster21Eye", 0, 0}}}},
    {"oMonster22", sMonster22, &Globals::monster2H, 0, 1, {{{"oMonster22Eye", 0, -58}}}},
    {"oMonster31", sMonster31, &Globals::monster1H, 0, 2, {{{"oMonster31Eye", +20, -26}, {"oMonster31Eye", -20, -26}}}},
    {"oMonster32", sMonster32, &Globals::monster2H, 0, 1, {{{"oMonster32Eye", 0, -56}}}},
    {"oMonster41", sMonster41, &Globals::monster1H, 0, 2, {{{"oMonster41Eye", +76, -26}, {"oMonster41Eye", -76, -26}}}},
    {"oMonster42", sMonster42, &Globals::monster2H, 0, 1, {{{"oMonster41Eye", 0, -31}}}},
    {"oMonster51", sMonster51, &Globals::monster1H, 0, 1, {{{"oMonster51Eye", 0, -11}}}},
    {"oMonster52", sMonster52, &Globals::monster2H, 0, 1, {{{"oMonster52Eye", 0, -30}}}},
    {"oMonster61", sMonster61, &Globals::monster1H, 0, 2, {{{"oMonster61Eye", +35, -44}, {"oMonster61Eye", -36, -44}}}},
    {"oMonster62", sMonster62, &Globals::monster2H, 0, 1, {{{"oMonster62Eye", 0, -31}}}},
    {"oMonster71", sMonster71, &Globals::monster1H, 0, 2, {{{"oMonster71Eye", -35, -67}, {"oMonster71Eye", +28, -67}}}},
    {"oMonster72", sMonster72, &Globals::monster2H, 0, 1, {{{"oMonster72Eye", 0, 0}}}},
};

// Registration looks eyes up by name, so a misspelt name has to stop the build here. Names are
// compared as text, because equal literals need not share an address.
constexpr bool eyesInFamily() {
    for (const MonsterKind& m : kMonsters)
        for (int i = 0; i < m.eyeCount; ++i) {
            bool known = false;
            for (const EyeKind& e : kEyes) known = known || std::string_view(e.name) == m.eyes[static_cast<std::size_t>(i)].eye;
            if (!known) return false;
        }
    return true;
}
static_assert(eyesInFamily(), "every monster's eye is one of the eye family");

// With no health pointer the fixed health of 20 applies, and an eye count of 0 leaves the eye
// kinds unread.
constexpr MonsterKind kRingShooter{"oMonster2Shooting", sMonster2Shooting, nullptr, oMonster2Shooting::kHealth, 0, {}};

}  // namespace

// ---- eyes -----------------------------------------------------------------------------------------

double MonsterEye::angleFor(EyeLook look, double direction) {
    if (look != EyeLook::LowerHalf) return direction;
    // The eye looks into the lower half only: anything from straight right round to straight up, or
    // just below right, stops at 340; anything further round to the left stops at 200.
    if ((direction >= 0 && direction <= 90) || (direction > kHighest && direction < 360)) return kHighest;
    // Straight up is 90 and straight down 270, so 120, up and to the left, becomes 200, while 250
    // lies within the limits and passes unchanged.
    if (direction > 90 && direction < kLowest) return kLowest;
    return direction;
}

void MonsterEye::onStep() {
    const oPlayer* ship = first<oPlayer>();
    if (!ship || !kind_) return;
    imageAngle = angleFor(kind_->look, engine::pointDirection(x, y, ship->x, ship->y));
}

// ---- ground monsters --------------------------------------------------------------------------------

void GroundMonster::declare(engine::Declare<GroundMonster>& d) {
    d.depth(kMonsterDepth);
    // The method is virtual, so a call through this pointer on a ring shooter reaches its
    // override, which removes the ring first.
    d.touching(&GroundMonster::onFallBehind);
}

void GroundMonster::onCreate() {
    oEnemyL1::onCreate();
    if (!kind_) return;
    for (int i = 0; i < kind_->eyeCount; ++i) {
        const EyePlace& at = kind_->eyes[static_cast<std::size_t>(i)];
        // Offsets count from the monster's place: an oMonster31 at (100, 200) gets eyes at (120,
        // 174) and (80, 174). Only eyes that were really created are remembered.
        if (engine::Instance* eye = world().create(eyeKinds_[static_cast<std::size_t>(i)], x + at.dx, y + at.dy))
            eyes_.push_back(eye->handle());
    }
    // The level's value is read once, at creation, so a later change of it does not reach a
    // monster already standing.
    shooterHealth = kind_->health ? g().*kind_->health : kind_->fixedHealth;
}

void GroundMonster::onDestroy() {
    // Its eyes exist exactly as long as it does, however it goes.
    for (engine::Handle h : eyes_)
        if (engine::Instance* eye = world().get(h)) eye->destroy();
    eyes_.clear();
}

void GroundMonster::onFallBehind(oCollider2&) { destroy(); }

// ---- the ring shooter -------------------------------------------------------------------------------

oMonster2Shooting::oMonster2Shooting() : GroundMonster(&kRingShooter) {}

void oMonster2Shooting::declare(engine::Declare<oMonster2Shooting>& d) {
    d.sprite(sMonster2Shooting);
    d.touching(&oMonster2Shooting::comesIntoView);
}

void oMonster2Shooting::onCreate() {
    GroundMonster::onCreate();
    armed_ = false;
}

void oMonster2Shooting::comesIntoView(oCollider&) {
    // Without this check a further contact would put the timer back to 1 and break the rhythm of
    // the rings.
    if (armed_) return;
    armed_ = true;
    timer[kRingTimer] = 1;
}

void oMonster2Shooting::onTimer(int n) {
    if (n != kRingTimer) {
        GroundMonster::onTimer(n);
        return;
    }
    // Only the newest ring is tracked; shots of earlier rings are left to their own flight and
    // lifetime.
    lastRing_.clear();
    for (int i = 0; i < kRingShots; ++i) {
        auto& shot = create<oMonsterShootingBullet>(x, y);
        // The shot does not set its own motion when created, so it gets it here: i = 3 gives 135
        // degrees, and i = 7 closes the ring at 315.
        shot.setMotion(45.0 * i, oMonsterShootingBullet::kStartSpeed);
        shot.imageAngle = shot.direction();
        lastRing_.push_back(shot.handle());
    }
    timer[kRingTimer] = kRingEvery;
}

// The newest ring leaves together with the shooter. Shots that have already gone are skipped,
// since their handles no longer find anything.
void oMonster2Shooting::onFallBehind(oCollider2& below) {
    for (engine::Handle h : lastRing_)
        if (engine::Instance* shot = world().get(h)) shot->destroy();
    lastRing_.clear();
    GroundMonster::onFallBehind(below);
}

void oMonster2Shooting::describe(nlohmann::json& out) const {
    GroundMonster::describe(out);
    out["armed"] = armed_;
}

// ---- registration -------------------------------------------------------------------------------------

void registerMonsterKinds() {
    auto& kinds = engine::Kinds::registry();
    const engine::KindId eyeBase = engine::kindOf<MonsterEye>();
    // The eyes must be registered first, because the monsters below find their eye kinds by name.
    for (const EyeKind& e : kEyes) {
        kinds.addDrawnMember(e.name, eyeBase, [&e] { return std::make_unique<MonsterEye>(&e); }, e.picture, kEyeDepth);
    }
    const engine::KindId monsterBase = engine::kindOf<GroundMonster>();
    for (const MonsterKind& m : kMonsters) {
        // A monster with one eye leaves the second place at kNoKind. The factory copies this
        // array, which ends with the loop turn, but refers to the row.
        GroundMonster::EyeKinds eyes{engine::kNoKind, engine::kNoKind};
        for (int i = 0; i < m.eyeCount; ++i)
            eyes[static_cast<std::size_t>(i)] = kinds.find(m.eyes[static_cast<std::size_t>(i)].eye);
        const engine::KindId id = kinds.addMember(
            m.name, monsterBase, [&m, eyes] { return std::make_unique<GroundMonster>(&m, eyes); }, false);
        kinds.info(id).sprite = m.picture;
        kinds.info(id).spriteSet = true;
    }
    engine::kindOf<oMonster2Shooting>();
    kinds.markDirty();
}

}  // namespace kestrava
