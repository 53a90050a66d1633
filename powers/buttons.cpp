#include "powers/buttons.h"

#include <array>
#include <span>

#include "core/links.h"
#include "core/rules.h"
#include "core/shared_kinds.h"
#include "powers/effects.h"

namespace kestrava {

namespace {

// Waves rise from a screen's height below the view's top edge, out of sight on every display.
constexpr double kBelow = kMenuRoomHeight;

// What one wave of each power holds. x in room pixels; y below the view's top edge at the wave.
struct Spot {
    double x, y;
};

constexpr Spot kShuriken[] = {{288, kBelow + 300}, {576, kBelow + 200}, {864, kBelow + 300}};

struct RocketSpot {
    double x, y, vspeed;
};
constexpr RocketSpot kRockets[] = {
    {192, kBelow + 400, -25}, {384, kBelow + 250, -20}, {576, kBelow + 100, -22},
    {768, kBelow + 250, -18}, {960, kBelow + 400, -27},
};

// The attackers' rows down the screen, each entering 100 px above its row, from its own place right
// of the room.
constexpr Spot k301Attack[] = {
    {1552, 200 - 100}, {2052, 428 - 100}, {1752, 656 - 100}, {1902, 884 - 100}, {1732, 1112 - 100}, {1552, 1340 - 100},
};

constexpr Spot kWarrior = {576, kBelow + 300};

struct GrenadeSpot {
    double x, y;
    int timer, frames;  // which throw, and when
};
constexpr GrenadeSpot kGrenades[] = {
    {100, kBelow + 200, oGrenade::kThrowRight, 1},
    {200, kBelow + 200, oGrenade::kThrowRight, 25},
    {1052, kBelow + 200, oGrenade::kThrowLeft, 15},
};

// Left guns come in from x -175, right guns from 1327; each keeps its row below the view's top edge.
constexpr double kLeftGunX = -175, kRightGunX = kRoomWidth + 175;
constexpr double kLeftGunRows[] = {200, 656, 1112};
constexpr double kRightGunRows[] = {428, 884, 1340};

// The damage that one hit of a power projectile does to a boss, by power; the shield sets none.
constexpr std::array<double, kPowerCount + 1> kStrength = {/* none */ 0, /* shield */ 0, 5, 2, 3, 20, 5, 1};

// The repeat counter that each power with waves starts from: its power level.
double Globals::* const kRepeatsFrom[kPowerCount + 1] = {
    nullptr, nullptr, &Globals::power2, &Globals::power3, &Globals::power4, nullptr, &Globals::power6, nullptr,
};

bool isPower(int p) { return p >= 1 && p <= kPowerCount; }

// The picture of a button by the power it holds; an empty slot shows none.
constexpr engine::SpriteRef kIcons[kPowerCount + 1] = {
    sIconNone, sPower1Icon, sPower2Icon, sPower3Icon, sPower4Icon, sPower5Icon, sPower6Icon, sPower7Icon,
};

}  // namespace

void releaseWave(engine::World& w, int power) {
    if (!isPower(power)) return;
    Globals& s = w.state<Globals>();
    const double top = w.view().y;
    if (power != kShieldPower) s.powerStrength = kStrength[static_cast<std::size_t>(power)];
    switch (power) {
        case kShieldPower:
            if (const oPlayer* ship = w.first<oPlayer>()) w.create<oShield>(ship->x, ship->y);
            return;
        case kShurikenPower:
            for (const Spot& p : kShuriken) w.create<oShuriken>(p.x, top + p.y);
            return;
        case kRocketPower:
            for (const RocketSpot& p : kRockets) w.create<oRocket>(p.x, top + p.y).setVspeed(p.vspeed);
            return;
        case k301Power:
            for (const Spot& p : k301Attack) w.create<o301Attack>(p.x, top + p.y);
            return;
        case kWarriorPower: w.create<oTripleWarrior>(kWarrior.x, top + kWarrior.y); return;
        case kGrenadePower:
            for (const GrenadeSpot& p : kGrenades) w.create<oGrenade>(p.x, top + p.y).timer[p.timer] = p.frames;
            return;
        case kMassivePower:
            for (double row : kLeftGunRows) w.create<oMassiveGun1>(kLeftGunX, top + row).posy = row;
            for (double row : kRightGunRows) w.create<oMassiveGun2>(kRightGunX, top + row).posy = row;
            return;
        default: return;
    }
}

// ---- the buttons --------------------------------------------------------------------------------

int PowerButton::power() const { return static_cast<int>(g().*shown_); }

void PowerButton::onCreate() {
    g().*shown_ = g().*slot_;
    clickable = 1;
    const int p = power();
    if (!isPower(p)) clickable = 0;
    sprite = spriteOf(kIcons[isPower(p) ? p : 0]);
    time = kRecharge;
}

double* PowerButton::wavesLeft(int p) {
    switch (p) {
        case kShurikenPower: return &temp2;
        case kRocketPower: return &temp3;
        case k301Power: return &temp4;
        case kGrenadePower: return &temp6;
        default: return nullptr;
    }
}

void PowerButton::onPress() {
    const int p = power();
    if (clickable != 1 || !isPower(p)) return;
    audio().play(sndScreenShakePower);
    g().shake = kShakeOnFire;
    create<oDarkenPower>(10, 10);
    clickable = 0;
    timer[kRechargeTimer] = static_cast<int>(time);
    releaseWave(world(), p);
    if (double* left = wavesLeft(p)) {
        *left = g().*kRepeatsFrom[p];
        timer[p] = kWaveGap;
    }
}

void PowerButton::onTimer(int n) {
    if (n == kRechargeTimer) {
        clickable = 1;
        return;
    }
    // A wave timer: the next wave of the power that runs on it.
    double* left = wavesLeft(n);
    if (!left) return;
    releaseWave(world(), n);
    if (*left > 1) {
        *left -= 1;
        timer[n] = kWaveGap;
    }
}

void PowerButton::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    const int remaining = timer[kRechargeTimer];
    if (remaining <= 0) return;
    constexpr double kHalf = 58, kSide = 117;
    d.setColour(engine::kBlack);
    d.setAlpha(0.7);
    d.rect(x - kHalf, y - kHalf, x + kHalf, y + kHalf - kSide * (time - remaining) / time);
    d.setAlpha(1);
}

void PowerButton::describe(nlohmann::json& out) const {
    out["clickable"] = clickable;
    out["time"] = time;
    out["temp2"] = temp2;
    out["temp3"] = temp3;
    out["temp4"] = temp4;
    out["temp6"] = temp6;
}

bool powerButtonReady(const engine::Instance& button) {
    const auto* b = dynamic_cast<const PowerButton*>(&button);
    return b && b->active() && b->clickable == 1 && isPower(b->power());
}

// ---- the darkening ------------------------------------------------------------------------------

namespace {
constexpr double kDarkStart = 0.7, kFadeStep = 0.05;
constexpr int kDarkHold = 25, kFadeGap = 3;
// 0.7 fades to 0.1 in this many steps, and the darkening goes at the next.
constexpr int kFadeSteps = 12;
constexpr double kDarkMargin = 100;
}  // namespace

void oDarkenPower::onCreate() {
    imageAlpha = kDarkStart;
    timer[1] = kDarkHold;
}

void oDarkenPower::onTimer(int n) {
    if (n == 1) {
        timer[0] = kFadeGap;
        return;
    }
    if (n != 0) return;
    // Counted in whole steps, so that the twelfth step lands on 0.1 and not a hair above it.
    if (fadeSteps_ < kFadeSteps) {
        ++fadeSteps_;
        imageAlpha = kDarkStart - kFadeStep * fadeSteps_;
    } else {
        destroy();
        return;
    }
    timer[0] = kFadeGap;
}

void oDarkenPower::onDrawAfter(engine::Draw& d) {
    const engine::View& v = view();
    d.setColour(engine::kBlack);
    d.setAlpha(imageAlpha);
    d.rect(v.x - kDarkMargin, v.y - kDarkMargin, v.x + v.w + kDarkMargin, v.y + v.h + kDarkMargin);
    d.setAlpha(1);
}

KESTRAVA_BIND_KIND(oPower)
KESTRAVA_BIND_KIND(oPowerChange)

void registerPowerKinds() {
    engine::kindOf<oPower>();
    engine::kindOf<oPowerChange>();
    engine::kindOf<oDarkenPower>();
    registerPowerEffectKinds();
}

}  // namespace kestrava
