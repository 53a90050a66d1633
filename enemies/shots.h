// The enemy shot: base of every shot that turrets, monsters and bosses fire at the ship.
#pragma once

#include "core/object.h"

namespace kestrava {

class oShooterBullet : public GameObject {
    KIND(oShooterBullet, GameObject)
};

}  // namespace kestrava
