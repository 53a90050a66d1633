/*
 * Registers the menu's object kinds from one place: the buttons listed here directly, the rest
 * through one function per group. A new kind belongs either in this list or in its group's
 * function.
 */
#include "menus/buttons.h"
#include "menus/chapters.h"
#include "menus/characters.h"
#include "menus/languages.h"
#include "menus/power_shop.h"
#include "menus/practice.h"
#include "menus/watch.h"
#include "menus/screens.h"

namespace kestrava {

void registerMenuKinds() {
    engine::kindOf<oStart>();
    engine::kindOf<oStore>();
    engine::kindOf<oSettings>();
    engine::kindOf<oButtonBack>();
    engine::kindOf<oButtonSettings>();
    engine::kindOf<oHelp>();
    engine::kindOf<oCredits>();
    engine::kindOf<oSound>();
    engine::kindOf<oMusic>();
    engine::kindOf<oReduceFlashes>();
    engine::kindOf<oLike>();
    engine::kindOf<oButtonBack2>();
    engine::kindOf<oButtonLvlToChap>();
    engine::kindOf<oLanguage>();
    engine::kindOf<oFlags>();
    // The groups keep their own lists; registerPracticeKinds, for one, sits beside the practice
    // box's code.
    registerMenuScreens();
    registerChapterKinds();
    registerCharacterKinds();
    registerPowerShopKinds();
    registerPracticeKinds();
    registerWatchKinds();
}

}  // namespace kestrava
