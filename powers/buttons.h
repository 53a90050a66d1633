// The two power buttons at the bottom of a level's view: `oPower` on the right fires the power in
// `powera`, `oPowerChange` on the left the one in `powerb`. A tap shakes and darkens the screen for a
// moment and releases the power's effects (powers/effects.h), for shuriken, rockets, the 301 attack
// and grenades in waves 60 frames apart. The button then recharges for 3600 frames behind a dark
// shade that drains upward.
#pragma once

#include "core/object.h"

namespace kestrava {

inline constexpr int kPowerCount = 7;
enum PowerNumber : int {
    kNoPower = 0, kShieldPower, kShurikenPower, kRocketPower, k301Power, kWarriorPower, kGrenadePower, kMassivePower
};

class PowerButton : public GameObject {
public:
    static constexpr int kRecharge = 3600;
    static constexpr int kWaveGap = 60;
    static constexpr double kShakeOnFire = 40;
    // Timer 0 is the recharge; the waves of a power with repeats run on the timer of its number.
    static constexpr int kRechargeTimer = 0;

    double clickable = 1;
    double time = kRecharge;
    // Waves still to come of powers 2, 3, 4 and 6.
    double temp2 = 0, temp3 = 0, temp4 = 0, temp6 = 0;

    void onCreate() override;
    void onPress() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The power this button holds (0: an empty slot).
    [[nodiscard]] int power() const;

protected:
    // The slot the button reads at its creation, and the global it copies it to.
    PowerButton(double Globals::* slot, double Globals::* shown) : slot_(slot), shown_(shown) {}

private:
    double* wavesLeft(int power);

    double Globals::* slot_;
    double Globals::* shown_;
};

class oPower : public PowerButton {
    KIND(oPower, GameObject)
public:
    oPower() : PowerButton(&Globals::powera, &Globals::powerType) {}
};

class oPowerChange : public PowerButton {
    KIND(oPowerChange, GameObject)
public:
    oPowerChange() : PowerButton(&Globals::powerb, &Globals::powerType2) {}
};

// The moment's darkening of the screen when a power fires: 0.7 for 28 frames, then fading in steps of
// 0.05 every 3 frames down to 0.1, when it goes.
class oDarkenPower : public GameObject {
    KIND(oDarkenPower, GameObject)
public:
    static void declare(engine::Declare<oDarkenPower>& d) { d.depth(-1); }
    void onCreate() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;

private:
    int fadeSteps_ = 0;
};

// One wave of a power, placed against the view as it stands now; sets `powerStrength` for the
// powers that carry one. Power 0 or a number out of range releases nothing.
void releaseWave(engine::World& w, int power);

void registerPowerKinds();

}  // namespace kestrava
