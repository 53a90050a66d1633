// The enemy body: base of every enemy of the levels. The ship, its bullets and the powers react to
// touching it.
#pragma once

#include "core/object.h"

namespace kestrava {

class oEnemyL1 : public GameObject {
    KIND(oEnemyL1, GameObject)
};

}  // namespace kestrava
