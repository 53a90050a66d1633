#include "menus/screens.h"

#include <algorithm>

#include "core/labels.h"

namespace kestrava {

// ---- the main menu ------------------------------------------------------------------------------

void oMenuBG::declare(engine::Declare<oMenuBG>& d) {
    d.sprite(bMenu);
    d.depth(kDepth);
}

void oMenuBG::onDraw(engine::Draw& d) {
    if (!world().sprites().valid(sprite)) return;
    const auto& picture = world().sprites().info(sprite);
    const double pw = picture.width, ph = picture.height;
    d.sprite(sprite, 0, 0, 0);
    // Past the picture's edges the sky and the sea carry on: a row (or column) a little inside each
    // edge, to stay clear of its soft outer pixels, is drawn out to the view's edge.
    const auto& v = view();
    constexpr double kInset = 3;
    if (v.y < 0) d.spritePart(sprite, 0, {0, kInset, pw, 1}, 0, v.y, {.yscale = kInset - v.y});
    if (v.y + v.h > ph)
        d.spritePart(sprite, 0, {0, ph - kInset - 1, pw, 1}, 0, ph - kInset, {.yscale = v.y + v.h - ph + kInset});
    if (v.x < 0) d.spritePart(sprite, 0, {kInset, 0, 1, ph}, v.x, 0, {.xscale = kInset - v.x});
    if (v.x + v.w > pw)
        d.spritePart(sprite, 0, {pw - kInset - 1, 0, 1, ph}, pw - kInset, 0, {.xscale = v.x + v.w - pw + kInset});
}

void oMenuLogo::declare(engine::Declare<oMenuLogo>& d) { d.sprite(sMenuLogo); }

void oMenuLogo::onCreate() {
    if (auto* services = world().platform<MenuServices>()) services->start(world());
}

double menuBestScore(const Globals& g) {
    double sum = 0;
    for (int level = 1; level <= oBestScore::kLastCountedLevel; ++level) sum += g.bestScore[static_cast<std::size_t>(level)];
    return sum;
}

void oBestScore::declare(engine::Declare<oBestScore>& d) { d.sprite(sBestScore); }

void oBestScore::onCreate() {
    total = menuBestScore(g());
    g().uploaded_score = total;
    if (auto* services = world().platform<MenuServices>()) services->postScore(world(), total);
}

void oBestScore::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto label = labelSprite(world(), g().UMenuBestScore); label != engine::kNoSprite)
        d.sprite(label, 0, x - 58, y);
    d.setColour(engine::kWhite);
    d.setFont("font3Candy");
    d.text(x - 23, y - 30, std::to_string(static_cast<long long>(total)));
}

void oCandyBarMenu::declare(engine::Declare<oCandyBarMenu>& d) { d.sprite(sCandyBarMenu); }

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
    sprite = labelSprite(world(), label());
}

void oSelectLevel::onDraw(engine::Draw& d) {
    if (const auto label = labelSprite(world(), g().USelectLevel); label != engine::kNoSprite) d.sprite(label, 0, x, y);
}

// ---- credits and controls ----------------------------------------------------------------------

void oCreditsDisplay::declare(engine::Declare<oCreditsDisplay>& d) { d.sprite(sCredits1); }

void oCreditsDisplay::onStep() {
    y -= kSpeed;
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
