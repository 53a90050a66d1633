#include "results/boxes.h"

#include "core/registry.h"

namespace kestrava {

void oGameOverBox::onCreate() {
    Globals& s = g();
    view().angle = 0;
    if (!world().backgrounds().empty()) world().background(0).vspeed = 0;
    s.viewMovement = 0;
    world().deactivateAll({}, this);
    // The ship stays awake to explode; so do the keepers of the parallax and of the textures.
    for (const char* keep : {"oBG2Control", "oFlusher", "oPlayer"})
        if (const engine::KindId k = engine::Kinds::registry().find(keep); k != engine::kNoKind) world().activateKind(k);
    if (const engine::KindId ship = engine::Kinds::registry().find("oPlayer"); ship != engine::kNoKind)
        world().forEach(ship, [](engine::Instance& p) { p.timer[10] = 1; });
}

void registerResultKinds() {
    engine::kindOf<oWinBox>();
    engine::kindOf<oWinStarsGenerator>();
    engine::kindOf<oGameOverBox>();
}

}  // namespace kestrava
