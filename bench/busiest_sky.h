// The busiest weather a level frame can show: the rain at its densest (level 1-2, whose drops cover
// the whole screen) with a storm over it, two bolts glowing at once and the sky's flash at its
// brightest. No level holds rain and a storm together; this is the bound on what the weather costs.
#pragma once

#include "engine/world.h"
#include "scenery/weather.h"

namespace bench {

inline constexpr const char* kBusiestSkyRoom = "rLevel12";

// Called before each frame: keeps two bolts in their first frames and one flash at full light.
inline void holdTheStorm(engine::World& world) {
    using kestrava::objThunder_fork_complex;
    using kestrava::objThunder_sheet;
    const engine::View& v = world.view();
    int glowing = 0;
    world.forEach<objThunder_fork_complex>([&](objThunder_fork_complex& b) { glowing += b.alpha > 0.5; });
    for (; glowing < 2; ++glowing) world.create<objThunder_fork_complex>(v.x + v.w * (0.3 + 0.4 * glowing), v.y);
    if (world.count<objThunder_sheet>() == 0) world.create<objThunder_sheet>(v.x, v.y);
    world.forEach<objThunder_sheet>([](objThunder_sheet& s) {
        s.opacity = 1 - objThunder_sheet::kStep;  // full after this frame's brightening
        s.fadein = 1;
    });
}

}  // namespace bench
