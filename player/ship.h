// The ship the player drags, its three companions (engine flame, pickup catcher, shadow) and its
// explosion. The ship flies in from below, fires by itself with the fire pattern in use, shows the
// pilot's face, and ends either in an explosion when the run is lost or by flying out at the top
// once the finish line has come into view (finish.h).
#pragma once

#include "core/shared_kinds.h"

namespace kestrava {

// The engine flame under the ship, drawn over what lies at depth 0.
class oFire : public GameObject {
    KIND(oFire, GameObject)
public:
    static void declare(engine::Declare<oFire>& d);
    void onCreate() override;
};

// The ship's shadow on the ground, one eighth of the way towards the view's centre line.
class oPlayerShadow : public GameObject {
    KIND(oPlayerShadow, GameObject)
public:
    static void declare(engine::Declare<oPlayerShadow>& d);
    void onCreate() override { visible = false; }
};

class oHeroBlast : public GameObject {
    KIND(oHeroBlast, GameObject)
public:
    static void declare(engine::Declare<oHeroBlast>& d);
    void onCreate() override;
    void onAnimationEnd() override { destroy(); }
};

// Registers the ship, its companions, the finish and the bullets (the game's assembly calls it before any room loads).
void registerPlayerKinds();

}  // namespace kestrava
