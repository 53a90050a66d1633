// The short effects that mark hits and deaths: the hit spark that rises where a player bullet is
// consumed, the single sparks, and the explosions that enemies, powers and bosses leave behind.
// They play their picture once and go; none of them touches anything.
#pragma once

#include <initializer_list>
#include <span>

#include "core/object.h"

namespace kestrava {

// How one kind of effect plays: its picture, how fast the picture runs, the scales it may be drawn at
// (chosen uniformly on creation; none keeps what its maker gives it), its tint, and a sound.
struct EffectKind {
    engine::SpriteRef sprite;
    double imageSpeed;
    std::span<const double> scales;
    engine::Colour tint = engine::kWhite;
    engine::SoundRef sound = {};
    double depth = -20;
};

// One effect: plays its picture once and is removed at the end of the animation.
class Effect : public GameObject {
public:
    explicit Effect(const EffectKind& kind) : kind_(kind) {}
    void onCreate() override;
    void onStep() override;
    void onAnimationEnd() override { destroy(); }

protected:
    const EffectKind& kind_;
};

// One spark picture, played once, at the scale its maker sets (1 if none).
class oSpark : public Effect {
    KIND(oSpark, GameObject)
public:
    oSpark();
};

// A red spark where a player bullet or a power projectile hurts a boss weak spot or gun.
class oSparkRed : public Effect {
    KIND(oSparkRed, GameObject)
public:
    oSparkRed();
};

// Where an enemy shot ends on the ship or the shield.
class oSpark2 : public Effect {
    KIND(oSpark2, GameObject)
public:
    oSpark2();
};

// The blast that an enemy leaves when it dies or rams the ship.
class oExplosion : public Effect {
    KIND(oExplosion, GameObject)
public:
    oExplosion();
};

// The big blast of turrets killed by a power, grenades and boss parts hit by a power projectile.
class oExplosion2 : public Effect {
    KIND(oExplosion2, GameObject)
public:
    oExplosion2();
};

// The slow blast of rockets and of some turret shots.
class oExplosion3 : public Effect {
    KIND(oExplosion3, GameObject)
public:
    oExplosion3();
};

// The bubble monster's burst.
class oExplosion4Bubble : public Effect {
    KIND(oExplosion4Bubble, GameObject)
public:
    oExplosion4Bubble();
};

// The hit spark: an invisible fountain that rises from a consumed player bullet for 10 frames and
// leaves a small `oSpark` behind every second frame, five in all.
class oSparkCreator : public GameObject {
    KIND(oSparkCreator, GameObject)
public:
    void onCreate() override;
    void onTimer(int n) override;
};

void registerEffectKinds();

}  // namespace kestrava
