// The pickups' tests meet the ship where it stands: a level whose view neither climbs nor follows, and
// a ship that has finished flying in and stands still, so whatever a test puts on it is taken in the
// next frame.
#pragma once

#include "tests/level/play_fixture.h"

namespace pickuptest {

struct StandingShipFixture : playtest::PlayFixture {
    static void still(kestrava::Globals& g) {
        g.viewMovement = 0;
        g.viewCanMove = 0;
    }
    kestrava::oPlayer* standingShip() {
        play(playtest::LevelRoom{}, still);
        stepTo(160);
        return ship();
    }
};

}  // namespace pickuptest
