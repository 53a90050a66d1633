/*
 * Draws the ship's health bar and the candy count beneath it from the shared game state in g(). At
 * each end step the health bar works out how far its paler segment of lost health reaches, and the
 * draw hook turns that into widths. The candy bar places itself from the first oHealth it finds,
 * and stays where it is when there is none.
 */
#include "pickups/hud.h"

#include "core/labels.h"
#include "core/links.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrava {

void oHealth::declare(engine::Declare<oHealth>& d) { d.sprite(sHealth); }

namespace {
// Clamped at both ends: half of kHealthMax gives 134 of the 268, and health below zero or above
// the maximum stays within the picture.
double widthAt(double health) { return std::clamp(oHealth::kFullWidth * health / kHealthMax, 0.0, oHealth::kFullWidth); }
}  // namespace

double oHealth::filledWidth() const { return widthAt(g().playerHealth); }

double oHealth::lostWidth() const { return std::max(widthAt(lostFrom_), filledWidth()); }

void oHealth::onCreate() {
    lostFrom_ = g().playerHealth;
    lastHealth_ = lostFrom_;
}

void oHealth::onEndStep() {
    const double health = g().playerHealth;
    // Every new loss holds the segment again; healing past it leaves nothing to show.
    if (health < lastHealth_) drainAt_ = world().frame() + kLostHoldFrames;
    lastHealth_ = health;
    // A drop from 80 to 50 at frame 100 holds 80 through frame 123, then loses 1.5 a frame and
    // meets 50 at frame 143.
    if (health >= lostFrom_) lostFrom_ = health;
    else if (world().frame() >= drainAt_) lostFrom_ = std::max(health, lostFrom_ - kLostDrainPerFrame);
}

void oHealth::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    const double w = filledWidth(), lost = lostWidth();
    const engine::SpriteId full = spriteOf(sHealthBarFull);
    if (lost > w) {
        // The health just lost: the bar's own fill, paled.
        d.spritePart(full, 0, {w, 0, lost - w, kFullHeight}, x + kFillLeft + w, y + kFillTop);
        d.setColour(engine::kWhite);
        d.setAlpha(kLostLight);
        d.rect(x + kFillLeft + w, y + kFillTop, x + kFillLeft + lost, y + kFillTop + kFullHeight);
        // Put back so that the lighter alpha is not carried into later drawing.
        d.setAlpha(1);
    }
    if (w > 0) d.spritePart(full, 0, {0, 0, w, kFullHeight}, x + kFillLeft, y + kFillTop);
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
    // A run that counts for nothing says so, under the count, the whole time.
    if (g().run.watching || g().run.kind == RunKind::Practice) {
        const Word word = g().run.watching ? Word::Replay : Word::Practice;
        if (const auto tag = wordSprite(world(), word); tag != engine::kNoSprite) d.sprite(tag, 0, x, y + kTagBelow);
    }
}

KESTRAVA_BIND_KIND(oHealth)
KESTRAVA_BIND_KIND(oCandyBar)

}  // namespace kestrava
