#include "player/fire.h"

#include <array>
#include <iterator>

#include "core/rules.h"
#include "player/ship.h"

namespace kestrava {

namespace {

enum class Bullet { One, Eight };

// The cadence that a pattern gives the ship each time it fires: frames to the next volley of the
// fire loop, volleys in the burst, frames between the burst's volleys.
struct Cadence {
    double frequency, volume, gap;
};
constexpr Cadence kSteady{7, 1, 7};
constexpr Cadence kBurst7{300, 4, 15};
constexpr Cadence kBurst8{300, 4, 35};

struct Directions {
    int count;
    std::array<double, 11> degrees;
};

struct Pattern {
    Cadence cadence;
    Bullet bullet;
    engine::SpriteRef picture;  // empty: the bullet's own
    Directions directions;
};

constexpr Pattern kPatterns[] = {
    /* 1 */ {kSteady, Bullet::One,   {},             {1, {90}}},
    /* 2 */ {kSteady, Bullet::One,   sPlayerBullet2, {1, {90}}},
    /* 3 */ {kSteady, Bullet::One,   sPlayerBullet3, {0, {}}},  // the sweep, below
    /* 4 */ {kSteady, Bullet::One,   sPlayerBullet4, {3, {80, 90, 100}}},
    /* 5 */ {kSteady, Bullet::One,   sPlayerBullet5, {5, {45, 90, 135, 225, 315}}},
    /* 6 */ {kSteady, Bullet::One,   sPlayerBullet6, {5, {45, 90, 135, 225, 315}}},
    /* 7 */ {kBurst7, Bullet::One,   sPlayerBullet7, {4, {40, 70, 110, 140}}},
    /* 8 */ {kBurst8, Bullet::Eight, {},             {5, {30, 60, 90, 120, 150}}},
    /* 9 */ {kSteady, Bullet::One,   sPlayerBullet9, {11, {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}}},
};

// Pattern 3's pair sweeps between 70 and 110 degrees, turning back at either end.
constexpr double kSweepStep = 5, kSweepTop = 110, kSweepBottom = 70;

// Bullets leave from the ship's nose.
constexpr double kMuzzle = 100;

// The strength that comes with each pattern is a rule that the pickups share (core/rules.h).
static_assert(std::size(kPatterns) == kFirePatternCount);

const Pattern& patternOf(int n) { return kPatterns[n >= 1 && n <= kFirePatternCount ? n - 1 : 0]; }

void shoot(oPlayer& self, const Pattern& p, double direction) {
    oPlayerBullet1& b = p.bullet == Bullet::Eight
                            ? static_cast<oPlayerBullet1&>(self.create<oPlayerBullet8>(self.x, self.y - kMuzzle))
                            : self.create<oPlayerBullet1>(self.x, self.y - kMuzzle);
    b.setMotion(direction, oPlayerBullet1::kSpeed);
    b.imageAngle = direction - 90;
    if (p.picture) b.sprite = self.spriteOf(p.picture);
}

void volley(oPlayer& self, int n) {
    const Pattern& p = patternOf(n);
    self.shootFrequency = p.cadence.frequency;
    self.bulletVolume = p.cadence.volume;
    self.bulletGap = p.cadence.gap;
    for (int i = 0; i < p.directions.count; ++i) shoot(self, p, p.directions.degrees[static_cast<std::size_t>(i)]);
}

}  // namespace

void scrBullet1(oPlayer& self) { volley(self, 1); }
void scrBullet2(oPlayer& self) { volley(self, 2); }
void scrBullet4(oPlayer& self) { volley(self, 4); }
void scrBullet5(oPlayer& self) { volley(self, 5); }
void scrBullet6(oPlayer& self) { volley(self, 6); }
void scrBullet7(oPlayer& self) { volley(self, 7); }
void scrBullet8(oPlayer& self) { volley(self, 8); }
void scrBullet9(oPlayer& self) { volley(self, 9); }

void scrBullet3(oPlayer& self) {
    volley(self, 3);
    Globals& g = self.g();
    g.bullet3Angle += kSweepStep * g.dirVar;
    if (g.bullet3Angle == kSweepTop) g.dirVar = -1;
    if (g.bullet3Angle == kSweepBottom) g.dirVar = 1;
    shoot(self, patternOf(3), g.bullet3Angle);
    shoot(self, patternOf(3), 180 - g.bullet3Angle);
}

void runFirePattern(oPlayer& self, int pattern) {
    using Script = void (*)(oPlayer&);
    static constexpr Script kScripts[] = {scrBullet1, scrBullet2, scrBullet3, scrBullet4, scrBullet5,
                                          scrBullet6, scrBullet7, scrBullet8, scrBullet9};
    kScripts[pattern >= 1 && pattern <= 9 ? pattern - 1 : 0](self);
}

void oPlayerBullet1::declare(engine::Declare<oPlayerBullet1>& d) {
    d.sprite(sPlayerBullet1);
    d.depth(1);  // under the ship, so a shot leaves from beneath its nose
}

void oPlayerBullet8::declare(engine::Declare<oPlayerBullet8>& d) { d.sprite(sPlayerBullet8); }

void oPlayerBullet1::onStep() {
    // The bounds keep to the 960 x 1440 logical screen whatever the view's real size, and reach
    // further past the bottom and right than past the top and left.
    const engine::View& v = view();
    if (y < v.y - 24 || y > v.y + kBaseViewHeight + 300 || x < v.x - 24 || x > v.x + kBaseViewWidth + 300) {
        destroy();
        return;
    }
    imageAngle = direction() - 90;
}

}  // namespace kestrava
