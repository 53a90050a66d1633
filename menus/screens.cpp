/*
 * Draws and moves what the menu screens show besides buttons, taking numbers from the shared
 * globals and words from label pictures. LabelTitle fetches its picture once at creation, while
 * oSelectLevel and oBestScore look theirs up at each draw. Two objects also act as the main menu
 * appears: the logo makes the game services' object if there is none, and the best score is
 * summed, stored and posted.
 */
#include "menus/screens.h"

#include <algorithm>

#include "core/labels.h"
#include "core/links.h"

namespace kestrava {

// ---- the main menu ------------------------------------------------------------------------------

void oMenuBG::declare(engine::Declare<oMenuBG>& d) {
    d.sprite(bMenu);
    d.depth(kDepth);
}

void oMenuBG::onDraw(engine::Draw& d) { drawMenuBackground(d, world(), sprite, 0, 0); }

void drawMenuBackground(engine::Draw& d, engine::World& w, engine::SpriteId picture, double ox, double oy) {
    // Returns before info is asked for, as the sizes below need a valid picture.
    if (!w.sprites().valid(picture)) return;
    const auto& info = w.sprites().info(picture);
    const double pw = info.width, ph = info.height;
    d.sprite(picture, 0, ox, oy);
    // Past the picture's edges the sky and the sea carry on: a row (or column) a little inside each
    // edge, to stay clear of its soft outer pixels, is drawn out to the view's edge.
    const auto& v = w.view();
    constexpr double kInset = 3;
    // The view's top and left edges measured from the picture's corner; a negative value means the
    // view reaches past it.
    const double top = v.y - oy, left = v.x - ox;
    // With top at -50, the row 3 pixels in is stretched 53 times and runs from -50 to 3, covering
    // the gap and the picture's own outer rows.
    if (top < 0) d.spritePart(picture, 0, {0, kInset, pw, 1}, ox, oy + top, {.yscale = kInset - top});
    // For a picture 1000 high and a view ending at 1040, row 996 is drawn from 997 and stretched
    // 43 times, down to 1040.
    if (top + v.h > ph)
        d.spritePart(picture, 0, {0, ph - kInset - 1, pw, 1}, ox, oy + ph - kInset, {.yscale = top + v.h - ph + kInset});
    if (left < 0) d.spritePart(picture, 0, {kInset, 0, 1, ph}, ox + left, oy, {.xscale = kInset - left});
    if (left + v.w > pw)
        d.spritePart(picture, 0, {pw - kInset - 1, 0, 1, ph}, ox + pw - kInset, oy, {.xscale = left + v.w - pw + kInset});
}

void oMenuLogo::declare(engine::Declare<oMenuLogo>& d) { d.sprite(sMenuLogo); }

void oMenuLogo::onCreate() {
    if (!world().exists(kindRef<obj_game_center>())) world().create(kindRef<obj_game_center>(), 0, 0);
}

double menuBestScore(const Globals& g) {
    double sum = 0;
    // The array is indexed by level number, so entry 0 is left out and kLastCountedLevel is
    // included.
    for (int level = 1; level <= oBestScore::kLastCountedLevel; ++level) sum += g.bestScore[static_cast<std::size_t>(level)];
    return sum;
}

void oBestScore::declare(engine::Declare<oBestScore>& d) { d.sprite(sBestScore); }

void oBestScore::onCreate() {
    total = menuBestScore(g());
    g().uploaded_score = total;
    // Posted under the Android identifier on every system, as the game always has.
    world().platform().postScore(g().serviceSettings.androidLeaderboard, total);
}

void oBestScore::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto label = labelSprite(world(), g().UMenuBestScore); label != engine::kNoSprite)
        d.sprite(label, 0, x - 58, y);
    d.setColour(engine::kWhite);
    d.setFont("font3Candy");
    // The cast drops the decimals that to_string would print for a double, such as 1200.000000.
    d.text(x - 23, y - 30, std::to_string(static_cast<long long>(total)));
}

void oCandyBarMenu::declare(engine::Declare<oCandyBarMenu>& d) { d.sprite(sCandyBarMenu); }

// The bar draws itself here because its onDraw is empty; drawing in both would show it twice.
void oCandyBarMenu::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    d.setFont("font3Candy");
    d.text(x - 15, y - 30, std::to_string(static_cast<long long>(g().totalCandies)));
}

void oMenuCandy::declare(engine::Declare<oMenuCandy>& d) { d.sprite(sMenuCandy); }

void oMenuCandy::onStep() {
    imageAngle += 1;
    if (imageAngle >= 360) imageAngle = 0;
}

// ---- titles -------------------------------------------------------------------------------------

void LabelTitle::onCreate() {
    imageSpeed = 0;
    // label() is pure virtual in this class, so it has to be asked in onCreate: a constructor here
    // could not reach the derived answer.
    sprite = labelSprite(world(), label());
}

void oSelectLevel::onDraw(engine::Draw& d) {
    if (const auto label = labelSprite(world(), g().USelectLevel); label != engine::kNoSprite) d.sprite(label, 0, x, y);
}

// ---- credits and controls ----------------------------------------------------------------------

void oCreditsDisplay::declare(engine::Declare<oCreditsDisplay>& d) { d.sprite(sCredits1); }

void oCreditsDisplay::onStep() {
    y -= kSpeed;
    // From 1728 at 4 pixels a step, y first falls below -2574 on step 1076, at -2576, and the roll
    // begins again.
    if (y < kGoneAbove) y = kRestartAt;
}

void oCreditsDisplay::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto second = spriteOf(sCredits2); second != engine::kNoSprite) d.sprite(second, 0, x, y + kSecondBelow);
}

void oControlsPicture::declare(engine::Declare<oControlsPicture>& d) { d.sprite(sControls); }

void registerMenuScreens() {
    engine::kindOf<oMenuBG>();
    engine::kindOf<oMenuLogo>();
    engine::kindOf<oBestScore>();
    engine::kindOf<oCandyBarMenu>();
    engine::kindOf<oMenuCandy>();
    engine::kindOf<oSelectWorld>();
    engine::kindOf<oSelectCharacter>();
    engine::kindOf<oSelect2Powers>();
    engine::kindOf<oSettingsName>();
    engine::kindOf<oHelpName>();
    engine::kindOf<oHelp1>();
    engine::kindOf<oHelp2>();
    engine::kindOf<oHelp4>();
    engine::kindOf<oUController>();
    engine::kindOf<oUControllerDes>();
    engine::kindOf<oSelectLevel>();
    engine::kindOf<oCreditsDisplay>();
    engine::kindOf<oControlsPicture>();
}

}  // namespace kestrava
