#include "menus/languages.h"

#include <algorithm>
#include <cmath>

#include "core/labels.h"

namespace kestrava {

int languageIndex(double language) {
    if (!(language >= 0 && language < kLanguageCount) || language != std::floor(language)) return -1;
    return static_cast<int>(language);
}

int nextLanguage(double language) {
    // A value that is no language index counts as English, the language its labels show.
    const int index = std::max(0, languageIndex(language));
    return index + 1 > kLanguageCount - 1 ? 0 : index + 1;
}

// ---- the language button ------------------------------------------------------------------------

void oLanguage::declare(engine::Declare<oLanguage>& d) { d.sprite(sLanguage); }

void oLanguage::onCreate() {
    imageSpeed = 0;
    imageIndex = 0;
}

void oLanguage::onPress() { imageIndex = 1; }

void oLanguage::onLeave() { imageIndex = 0; }

void oLanguage::onRelease() {
    imageIndex = 0;
    audio().play(sndUIButton);
    timer[0] = kDelay;
}

void oLanguage::onTimer(int n) {
    if (n != 0) return;
    g().language = nextLanguage(g().language);
    world().forEach<oFlags>([&](oFlags& flag) { flag.imageIndex = g().language; });
    scrLanguage(g(), static_cast<int>(g().language));
}

void oLanguage::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto label = labelSprite(world(), g().ULanguage); label != engine::kNoSprite) d.sprite(label, 0, x - 50, y);
}

// ---- the flag -----------------------------------------------------------------------------------

void oFlags::declare(engine::Declare<oFlags>& d) { d.sprite(sFlags); }

void oFlags::onCreate() {
    imageSpeed = 0;
    const int index = languageIndex(g().language);
    imageIndex = index < 0 ? 0 : index;
}

void oFlags::onDraw(engine::Draw& d) {
    engine::SpriteLook shown = look();
    shown.xscale *= 0.9;
    shown.yscale *= 0.9;
    d.sprite(sprite, static_cast<int>(imageIndex), x, y, shown);
}

void registerMenuKinds() {
    engine::kindOf<oLanguage>();
    engine::kindOf<oFlags>();
}

}  // namespace kestrava
