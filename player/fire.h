// The nine fire patterns and the two player bullets. A pattern, run in the ship's name, sets the
// ship's cadence and creates one volley at (ship x, ship y - 100). A bullet carries no damage: what
// it hits reads `playerBulStrength` at the moment of the hit.
#pragma once

#include "core/shared_kinds.h"

namespace kestrava {

class oPlayer;

void scrBullet1(oPlayer& self);
void scrBullet2(oPlayer& self);
void scrBullet3(oPlayer& self);  // the sweeping pair
void scrBullet4(oPlayer& self);
void scrBullet5(oPlayer& self);
void scrBullet6(oPlayer& self);
void scrBullet7(oPlayer& self);
void scrBullet8(oPlayer& self);
void scrBullet9(oPlayer& self);

// Fire pattern 1..9 by number; a number out of range runs pattern 1.
void runFirePattern(oPlayer& self, int pattern);

// Pattern 8's spinning shot. It is a kind of `oPlayerBullet1`, so everything that a player bullet
// hurts, it hurts too.
class oPlayerBullet8 : public oPlayerBullet1 {
    KIND(oPlayerBullet8, oPlayerBullet1)
public:
    static void declare(engine::Declare<oPlayerBullet8>& d);
    void onCreate() override { imageSpeed = 0.3; }
};

}  // namespace kestrava
