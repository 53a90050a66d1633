// The names by which one part of the game reaches a kind, or a call, that another part builds. Only
// the name is declared here; the folder that owns it binds it (KESTRAVA_BIND_KIND in its .cpp), so a
// misspelt kind does not compile and a kind that nobody binds does not link. The kinds that every
// part is written against are declared in full in core/shared_kinds.h; kinds of parts not built yet
// are in core/forward_kinds.h.
#pragma once

#include <vector>

#include "engine/kinds.h"
#include "engine/world.h"

namespace kestrava {

// The kind of T, which the folder building T binds.
template <typename T>
engine::KindId kindRef();

#define KESTRAVA_KIND_REF(T) \
    class T;                 \
    template <>              \
    engine::KindId kindRef<T>();

// ---- level/ ---------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(LevelController)  // the base of every level's controller
KESTRAVA_KIND_REF(oSurfaceResize)
KESTRAVA_KIND_REF(oBG2Control)
KESTRAVA_KIND_REF(oFlusher)

// ---- enemies/: the traps, which the bot keeps away from -----------------------------------------
KESTRAVA_KIND_REF(oSnowBall)
KESTRAVA_KIND_REF(oGearCutter)
KESTRAVA_KIND_REF(oSpikeSphere)
KESTRAVA_KIND_REF(oFireAnimLoop)
KESTRAVA_KIND_REF(oFireAnimLoop2)
KESTRAVA_KIND_REF(oStudsL)
KESTRAVA_KIND_REF(oStudsR)

// ---- player/ --------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oFinish)
KESTRAVA_KIND_REF(oFire)  // the ship's engine flame, also under the ships of the character screen

// ---- enemies/ ------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oExplosion)   // the blast of an enemy that dies or rams the ship
KESTRAVA_KIND_REF(oExplosion2)  // the big blast: grenades, turrets and boss parts struck by a power
KESTRAVA_KIND_REF(oExplosion3)  // the slow blast: rockets, some turret shots
KESTRAVA_KIND_REF(oSpark)       // one spark picture; small ones where armour stops a bullet
KESTRAVA_KIND_REF(oSparkRed)    // where a bullet or a power hurts a boss's weak spot
KESTRAVA_KIND_REF(oSpark2)      // where an enemy shot ends on the ship or the shield

// ---- bosses/ -------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(BossBody)        // the base of the boss bodies and their charge forms
KESTRAVA_KIND_REF(oBoss3Lazer)     // boss 3's laser lens: its beam pours straight down beneath it
KESTRAVA_KIND_REF(oBoss3LazerBul)  // a segment of that beam

// ---- powers/ --------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oPower)        // the right power button, `powera`
KESTRAVA_KIND_REF(oPowerChange)  // the left power button, `powerb`

// A power button that a tap would fire now: it holds a power and has recharged.
bool powerButtonReady(const engine::Instance& button);

// ---- pickups/ -------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oHealth)
KESTRAVA_KIND_REF(oCandyBar)
KESTRAVA_KIND_REF(oCandy1)
KESTRAVA_KIND_REF(oCandy2)
KESTRAVA_KIND_REF(oCandy3)
KESTRAVA_KIND_REF(oStar)
KESTRAVA_KIND_REF(oPickupHealth)
KESTRAVA_KIND_REF(oPickupBullet1)  // the weapon pickups of fire patterns 1..9
KESTRAVA_KIND_REF(oPickupBullet2)
KESTRAVA_KIND_REF(oPickupBullet3)
KESTRAVA_KIND_REF(oPickupBullet4)
KESTRAVA_KIND_REF(oPickupBullet5)
KESTRAVA_KIND_REF(oPickupBullet6)
KESTRAVA_KIND_REF(oPickupBullet7)
KESTRAVA_KIND_REF(oPickupBullet8)
KESTRAVA_KIND_REF(oPickupBullet9)
KESTRAVA_KIND_REF(oPickupCutter)  // the special weapons' pickups
KESTRAVA_KIND_REF(oPickupFireGun)
KESTRAVA_KIND_REF(oPickupLazer)

// ---- results/ -------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oPause)
KESTRAVA_KIND_REF(oDarken)  // the darkening layer, also under the shop's not-enough popup
KESTRAVA_KIND_REF(oGameOverBox)
KESTRAVA_KIND_REF(oWinBox)
KESTRAVA_KIND_REF(oWinStarsGenerator)

// ---- services/ -----------------------------------------------------------------------------------
KESTRAVA_KIND_REF(obj_game_center)  // the game services' controller, made by the main menu's title
KESTRAVA_KIND_REF(obj_share_button_facebook)
KESTRAVA_KIND_REF(obj_share_button_twitter)

// The win box's part in the achievements: the check at the end of its bookkeeping (which may set
// its timer 8), that timer's retry, and an achievements list arriving while it is shown.
inline constexpr int kWinBoxAchievementTimer = 8;
void achievementCheck(engine::Instance& winBox);
void achievementRetry(engine::Instance& winBox);
void achievementListArrived(engine::Instance& winBox, const std::vector<engine::AchievementProgress>& list);
// The win box has come into view for the first time in this run of the game.
void ratingPrompt(engine::World& w);

// ---- scenery/ -------------------------------------------------------------------------------------
KESTRAVA_KIND_REF(oCloudSpawn)
KESTRAVA_KIND_REF(oBG1)  // the first floating island, a member of the islands' family

// Clouds speed up while the view stands still: to 6 after the slow drift, otherwise to 7.
void speedUpClouds(engine::World& w);
// Reads ahead the floating islands' pictures, for an island level that shows them as they pass.
void prefetchIslands(engine::World& w);

#undef KESTRAVA_KIND_REF

}  // namespace kestrava

// Binds a kind declared above to its class, in the folder that builds it.
#define KESTRAVA_BIND_KIND(T) \
    template <>               \
    engine::KindId kindRef<T>() { return engine::kindOf<T>(); }
