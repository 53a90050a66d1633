/*
 * Moves the stored language number one step per button action, sets the flags to the matching
 * frame and passes the index to scrLanguage. The stored number is a double, so languageIndex
 * checks it before it becomes a frame, and -1 falls back to frame 0.
 */
#include "menus/languages.h"

#include <algorithm>
#include <cmath>

#include "core/labels.h"

namespace kestrava {

int languageIndex(double language) {
    // The negated range also turns NaN away; 3.5 passes the range but fails the floor test, so it
    // gives -1 too.
    if (!(language >= 0 && language < kLanguageCount) || language != std::floor(language)) return -1;
    return static_cast<int>(language);
}

double nextLanguage(double language) { return language + 1 > kLanguageCount - 1 ? 0 : language + 1; }

// ---- the language button ------------------------------------------------------------------------

void oLanguage::declare(engine::Declare<oLanguage>& d) { d.sprite(sLanguage); }

void oLanguage::act() {
    g().language = nextLanguage(g().language);
    const int index = languageIndex(g().language);
    // A flag reads the language only in onCreate, so flags already on screen get their new frame
    // here.
    world().forEach<oFlags>([&](oFlags& flag) { flag.imageIndex = index < 0 ? 0 : index; });
    scrLanguage(g(), index);
}

void oLanguage::drawOver(engine::Draw& d) { drawLabel(d, g().ULanguage, x - 50, y); }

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

}  // namespace kestrava
