// The result boxes as the level knows them so far: the win box and its firework maker, created by
// the finish line, and the game-over box, created by the level controller. Their counting, buttons
// and saving come with the results boxes themselves.
#pragma once

#include "core/object.h"

namespace kestrava {

class oWinBox : public GameObject {
    KIND(oWinBox, GameObject)
};

class oWinStarsGenerator : public GameObject {
    KIND(oWinStarsGenerator, GameObject)
};

// Freezes the level as it opens, so that the controller, which asks for a box every frame while the
// ship has no health, makes exactly one, and the ship explodes.
class oGameOverBox : public GameObject {
    KIND(oGameOverBox, GameObject)
public:
    void onCreate() override;
};

}  // namespace kestrava
