/*
 * Drives short-lived pictures from constant descriptions. Each effect class hands one EffectKind
 * to the shared Effect base, which keeps a reference to it and copies its values into the instance
 * on creation; the end of the animation, or a missing picture, then removes the instance.
 * oSparkCreator is no Effect: it moves on its own and drops oSpark instances on one timer until
 * another ends it.
 */
#include "enemies/effects.h"

#include "core/links.h"

namespace kestrava {

namespace {

// The kinds below hold spans over these arrays, not copies, so the arrays have to outlive the
// effects; at namespace scope they do.
constexpr double kSmallSpark[] = {0.1, 0.2, 0.3};
constexpr double kShotSpark[] = {0.3, 0.4, 0.5};
constexpr double kDouble[] = {2};

// Sparks draw over everything; explosions over the ship and the enemies but under the sparks.
constexpr double kSparkDepth = -30, kBlastDepth = -20;

// The effects, as the game's effect table gives them.
const EffectKind kSpark{.sprite = sSpark, .imageSpeed = 0.4, .scales = {}, .depth = kSparkDepth};
const EffectKind kSparkRed{.sprite = sSpark, .imageSpeed = 0.4, .scales = kSmallSpark, .tint = 0xFF0000, .depth = kSparkDepth};
const EffectKind kSpark2{.sprite = sSpark2, .imageSpeed = 0.4, .scales = kShotSpark, .depth = kSparkDepth};
const EffectKind kExplosion{.sprite = sExplosion, .imageSpeed = 0.5, .scales = {}, .depth = kBlastDepth};
const EffectKind kExplosion2{.sprite = sExplosion2, .imageSpeed = 0.3, .scales = kDouble, .sound = sndShooterBlast, .depth = kBlastDepth};
const EffectKind kExplosion3{.sprite = sExplosion3, .imageSpeed = 0.2, .scales = {}, .depth = kBlastDepth};
const EffectKind kExplosion4Bubble{.sprite = sExplosion4Bubble, .imageSpeed = 2.0 / 15.0, .scales = {}, .depth = kBlastDepth};

}  // namespace

void Effect::onCreate() {
    sprite = spriteOf(kind_.sprite);
    depth = kind_.depth;
    imageSpeed = kind_.imageSpeed;
    imageBlend = kind_.tint;
    // One draw serves both axes, so the picture keeps its proportions. kSpark has no scales, so
    // the size oSparkCreator writes is not replaced here.
    if (!kind_.scales.empty()) imageXscale = imageYscale = random().choose(kind_.scales);
    if (kind_.sound) audio().play(kind_.sound);
}

void Effect::onStep() {
    // Without its picture an effect has nothing to play and would never reach its end.
    if (!world().sprites().valid(sprite)) destroy();
}

oSpark::oSpark() : Effect(kSpark) {}
oSparkRed::oSparkRed() : Effect(kSparkRed) {}
oSpark2::oSpark2() : Effect(kSpark2) {}
oExplosion::oExplosion() : Effect(kExplosion) {}
oExplosion2::oExplosion2() : Effect(kExplosion2) {}
oExplosion3::oExplosion3() : Effect(kExplosion3) {}
oExplosion4Bubble::oExplosion4Bubble() : Effect(kExplosion4Bubble) {}

void oSparkCreator::onCreate() {
    setMotion(10.0 * static_cast<double>(random().range(8, 10)), 10);
    // Timer 1 falls due on frames 1, 3, 5, 7 and 9, then timer 0 removes the creator on frame 10.
    timer[0] = 10;
    timer[1] = 1;
}

void oSparkCreator::onTimer(int n) {
    if (n == 1) {
        auto& spark = create<oSpark>(x, y);
        spark.imageXscale = spark.imageYscale = random().choose({0.1, 0.2, 0.3, 0.4, 0.5});
        // Whole tens of degrees: a draw of 9 gives 90, straight up, and 7 gives 70, leaning to one
        // side.
        setDirection(10.0 * static_cast<double>(random().range(7, 11)));
        timer[1] = 2;
    } else if (n == 0) {
        destroy();
    }
}

void registerEffectKinds() {
    engine::kindOf<oSpark>();
    engine::kindOf<oSparkRed>();
    engine::kindOf<oSpark2>();
    engine::kindOf<oExplosion>();
    engine::kindOf<oExplosion2>();
    engine::kindOf<oExplosion3>();
    engine::kindOf<oExplosion4Bubble>();
    engine::kindOf<oSparkCreator>();
}

KESTRAVA_BIND_KIND(oExplosion)
KESTRAVA_BIND_KIND(oExplosion2)
KESTRAVA_BIND_KIND(oExplosion3)
KESTRAVA_BIND_KIND(oSpark)
KESTRAVA_BIND_KIND(oSparkRed)
KESTRAVA_BIND_KIND(oSpark2)

}  // namespace kestrava
