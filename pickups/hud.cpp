#include "pickups/hud.h"

#include "core/links.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrava {

void oHealth::declare(engine::Declare<oHealth>& d) { d.sprite(sHealth); }

double oHealth::filledWidth() const { return std::clamp(kFullWidth * g().playerHealth / kHealthMax, 0.0, kFullWidth); }

void oHealth::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    const double w = filledWidth();
    if (w <= 0) return;
    d.spritePart(spriteOf(sHealthBarFull), 0, {0, 0, w, kFullHeight}, x + kFillLeft, y + kFillTop);
}

void oCandyBar::declare(engine::Declare<oCandyBar>& d) { d.sprite(sCandyBar); }

void oCandyBar::onCreate() { g().tempCandies = 0; }

void oCandyBar::onEndStep() {
    if (const auto* bar = first<oHealth>()) {
        x = bar->x + kBelowHealthX;
        y = bar->y + kBelowHealthY;
    }
}

void oCandyBar::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    d.setFont(kFont);
    d.setColour(engine::kBlack);
    d.text(x + kCountX, y + kCountY, std::to_string(std::llround(g().tempCandies)));
}

KESTRAVA_BIND_KIND(oHealth)
KESTRAVA_BIND_KIND(oCandyBar)

}  // namespace kestrava
