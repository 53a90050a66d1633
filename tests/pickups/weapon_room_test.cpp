// The weapon test room as the desktop plays it with nobody steering: every pickup stands on the
// ship's line, so the ship takes each fire pattern in turn and then each special weapon, and each
// weapon kills what stands in its way before its end marker ends it.
#include <string>
#include <vector>

#include "core/shared_kinds.h"
#include "pickups/specials.h"
#include "tests/game_fixture.h"

namespace {

using kestrava::oPlayer;

struct WeaponRoom : gametest::GameFixture {
    int count(const char* kind) { return world->count(engine::Kinds::registry().find(kind)); }
    // Which special weapon is armed now: "" for none; a fire gun whose flame is ending counts as gone.
    std::string armed() {
        std::string out;
        if (count("oCutterBase") > 0) out += "cutters ";
        bool flame = false;
        world->forEach<kestrava::oGunFire>([&](kestrava::oGunFire& f) { flame = flame || !f.ending(); });
        if (flame) out += "fire ";
        if (count("oLazerGun") > 0) out += "laser ";
        return out;
    }
};

TEST_F(WeaponRoom, HandsTheShipEveryPatternThenEverySpecialEachKillingBeforeItsEnd) {
    enter("rTestWeapons");
    std::vector<int> patterns;
    std::vector<std::string> specials{""};
    int killsByFireAndLaser = 0, killsBesideCutters = 0;
    bool fireDuringFireOrLaser = false;
    // The laser's end marker is reached near frame 3300, well before the finish line.
    for (int frame = 0; frame < 3400; ++frame) {
        const int monsters = count("oMonster1") + count("oMonster2");
        const std::string before = armed();
        steps(1);
        const oPlayer* ship = world->first<oPlayer>();
        ASSERT_NE(ship, nullptr) << "frame " << frame;
        if (patterns.empty() || patterns.back() != ship->bulletType) patterns.push_back(ship->bulletType);
        const std::string now = armed();
        if (now != specials.back()) specials.push_back(now);
        const int killed = monsters - (count("oMonster1") + count("oMonster2"));
        if (before == "fire " || before == "laser ") killsByFireAndLaser += killed;
        if (now == "fire " || now == "laser ") fireDuringFireOrLaser = fireDuringFireOrLaser || ship->canPlayerShoot != 0;
        if (before == "cutters ") killsBesideCutters += killed;
    }
    EXPECT_EQ(patterns, (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 1, 7, 8, 1}));
    EXPECT_EQ(specials, (std::vector<std::string>{"", "cutters ", "", "fire ", "", "laser ", ""}));
    EXPECT_GT(killsBesideCutters, 0);
    EXPECT_GE(killsByFireAndLaser, 5) << "the fire gun and the laser kill on their own, with the ship's fire off";
    EXPECT_FALSE(fireDuringFireOrLaser);
    for (const char* kind : {"oPickupBullet1", "oPickupBullet2", "oPickupBullet3", "oPickupBullet4", "oPickupBullet5",
                             "oPickupBullet6", "oPickupBullet7", "oPickupBullet8", "oPickupBullet9", "oPickupCutter",
                             "oPickupFireGun", "oPickupLazer", "oSpecialPickupEnd"})
        EXPECT_EQ(count(kind), 0) << kind << " was never reached";
    EXPECT_EQ(world->first<oPlayer>()->canPlayerShoot, 1);
    EXPECT_EQ(g().playerHealth, 100) << "nothing in the room reaches a ship that nobody steers";
}

}  // namespace
