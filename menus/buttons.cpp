/*
 * Runs the menu buttons: a release plays a sound and starts a countdown, and when that ends
 * `onTimer` calls `act`, which changes the room or flips a setting. Subclasses give the sprite in
 * `declare`, the action in `act` and what lies over the sprite in `drawOver`. `oLike` stands apart
 * and acts at the press itself. The toggles keep their state in the shared globals `g()` and pick
 * their picture from it at every draw, so a flip shows without further work.
 */
#include "menus/buttons.h"

#include "core/labels.h"
#include "core/rules.h"
#include "core/settings.h"
#include "core/music.h"
#include "menus/languages.h"

namespace kestrava {

// True on Windows Phone alone; elsewhere the `onBackKey` handlers here do nothing.
bool hasBackKey(engine::World& w) { return w.device().os() == engine::OsKind::WinPhone; }

// ---- the common button ---------------------------------------------------------------------------

void MenuButton::onCreate() {
    // The frames stand for button states, so the sprite must not animate by itself.
    imageSpeed = 0;
    imageIndex = normalFrame();
}

void MenuButton::onRelease() {
    // Put back before the early return, so that an ignored second tap doesn't leave the button
    // looking pressed.
    imageIndex = normalFrame();
    // One release is enough: a second tap while the first is on its way would only start it over.
    if (pending()) return;
    audio().play(sndUIButton);
    timer[kAction] = delay();
}

void MenuButton::onTimer(int n) {
    if (n == kAction) act();
}

void MenuButton::onBackKey() {
    // Skips the sound and the usual delay: a count of 1 brings `act` at the timer's next run-out,
    // even if a release had already started a longer one.
    if (answersBackKey() && hasBackKey(world())) timer[kAction] = 1;
}

void MenuButton::onDraw(engine::Draw& d) {
    // A button without a valid sprite still gets its overlay.
    if (world().sprites().valid(sprite)) drawSelf(d);
    drawOver(d);
}

void MenuButton::drawLabel(engine::Draw& d, double picture, double px, double py) const {
    if (const auto label = labelSprite(world(), picture); label != engine::kNoSprite) d.sprite(label, 0, px, py);
}

void MenuButton::drawPicture(engine::Draw& d, engine::SpriteRef picture, double px, double py) const {
    if (const auto s = spriteOf(picture); s != engine::kNoSprite) d.sprite(s, 0, px, py);
}

// ---- the main menu ------------------------------------------------------------------------------

void oStart::declare(engine::Declare<oStart>& d) { d.sprite(sStart); }

void oStart::act() {
    g().playerHealth = 100;
    // `oEmptyCollider` leaves `viewMovement` at 0 when it stops a level, so it is set again before
    // the next one can be chosen.
    g().viewMovement = 6;
    world().goTo("rChapters");
}

void oStart::drawOver(engine::Draw& d) { drawLabel(d, g().UStart, x, y); }

void oStore::declare(engine::Declare<oStore>& d) { d.sprite(sStore); }

void oStore::act() { world().goTo("rCharSelection"); }

void oStore::drawOver(engine::Draw& d) { drawLabel(d, g().UStore, x, y); }

void oSettings::declare(engine::Declare<oSettings>& d) { d.sprite(sSettings); }

void oSettings::act() { world().goTo("rSettings"); }

void oSettings::drawOver(engine::Draw& d) { drawLabel(d, g().USettings, x, y); }

void oLike::declare(engine::Declare<oLike>& d) { d.sprite(sLike); }

void oLike::onPress() {
    audio().play(sndUIButton);
    world().goTo("rSocial");
}

void oLike::onBackKey() {
    if (hasBackKey(world())) world().closeGame();
}

// ---- back buttons -------------------------------------------------------------------------------

void BackButton::onCreate() {
    MenuButton::onCreate();
    const auto& v = view();
    const double baseBottom = kMenuRoomHeight / 2 + kBaseViewHeight / 2;
    // Keeps the button's distance from the bottom edge on taller views. A view whose bottom lies
    // 60 px below that of a base-height view centred in the room moves the button down 60; a
    // shorter view leaves it in place.
    if (v.y + v.h > baseBottom) y += v.y + v.h - baseBottom;
}

void oButtonBack::declare(engine::Declare<oButtonBack>& d) { d.sprite(sButtonBack); }

void oButtonBack::onCreate() {
    BackButton::onCreate();
    timer[kGuard] = kGuardFrames;
}

void oButtonBack::onRelease() {
    // While the guard runs, a release only restores the picture. The back key sets the action
    // timer directly, so the guard doesn't hold it up.
    if (timer[kGuard] > 0) {
        imageIndex = normalFrame();
        return;
    }
    MenuButton::onRelease();
}

void oButtonBack::act() { world().goTo("rMenu"); }

void oButtonSettings::declare(engine::Declare<oButtonSettings>& d) { d.sprite(sButtonBack); }

void oButtonSettings::act() { world().goTo("rSettings"); }

void oButtonBack2::declare(engine::Declare<oButtonBack2>& d) { d.sprite(sButtonBack); }

void oButtonBack2::act() { world().goTo("rChapters"); }

void oButtonLvlToChap::onCreate() {
    MenuButton::onCreate();
    visible = false;
}

void oButtonLvlToChap::act() { world().goTo("rChapters"); }

// ---- the settings -------------------------------------------------------------------------------

void PageButton::onCreate() {
    MenuButton::onCreate();
    imageXscale = imageYscale = 1.2;
}

void oHelp::declare(engine::Declare<oHelp>& d) { d.sprite(sHelp); }

void oHelp::act() { world().goTo("rHelp"); }

void oHelp::drawOver(engine::Draw& d) { drawLabel(d, g().UHelp, x, y); }

void oCredits::declare(engine::Declare<oCredits>& d) { d.sprite(sCredits); }

void oCredits::act() { world().goTo("rCredits"); }

void oCredits::drawOver(engine::Draw& d) { drawPicture(d, sUCredits, x, y); }

void oSound::declare(engine::Declare<oSound>& d) { d.sprite(sSound); }

void oSound::onCreate() {
    MenuButton::onCreate();
    imageXscale = imageYscale = 1.2;
}

void oSound::act() {
    // Any value other than 1 counts as off, so acting on it turns the sound on.
    const bool on = g().sound != 1;
    g().sound = on ? 1 : 0;
    audio().setMasterGain(on ? 1 : 0);
}

void oSound::drawOver(engine::Draw& d) { drawPicture(d, g().sound == 1 ? sSoundOn : sSoundOff, x, y); }

void oMusic::declare(engine::Declare<oMusic>& d) { d.sprite(sMusic); }

// Passes the state wanted, not the present one: `music` at 1 asks for false.
void oMusic::act() { setMusic(world(), g().music != 1, kMenuMusic); }

void oMusic::drawOver(engine::Draw& d) { drawPicture(d, g().music == 1 ? sMusicOn : sMusicOff, x, y); }

void oReduceFlashes::declare(engine::Declare<oReduceFlashes>& d) { d.sprite(sFlashes); }

void oReduceFlashes::act() {
    // `shakeView` reads this every frame and holds the view's angle at 0 while it is set.
    g().reduceFlashes = g().reduceFlashes == 1 ? 0 : 1;
    keepSetting(world(), "reduceFlashes", g().reduceFlashes);
}

// The bolt shows while flashes and shakes are on, crossed out while they are spared.
void oReduceFlashes::drawOver(engine::Draw& d) {
    drawPicture(d, g().reduceFlashes == 1 ? sFlashesOff : sFlashesOn, x, y);
}

}  // namespace kestrava
