/*
 * Builds the power shop from one table: the row, selector and buy button classes are registered
 * under the names in kShopPowers, and at creation an object finds its own entry by its kind name.
 * A row creates its two buttons and moves them along with itself. Selectors edit the two loadout
 * slots and buy buttons the levels and the balance, directly in Globals, and ShopExit runs the
 * save calls on the way out. oScroll moves the view, not the rows, and a `canClick` of 0 holds the
 * list and the buttons while the popup shows.
 */
#include "menus/power_shop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/save.h"
#include "menus/characters.h"
#include "menus/screens.h"

namespace kestrava {

namespace {

// clang-format off
constexpr ShopPower kShopPowers[] = {
    // power  row       selector         buy button    icon             name                         description                  level
    {1, "oPower1", "oPower1Select", "oBuyPower1", sPowerShield,   &Globals::UPowerShieldName, &Globals::UPowerShieldDes, &Globals::power1length},
    {2, "oPower2", "oPower2Select", "oBuyPower2", sPowerShuriken, &Globals::UPowerShurName,   &Globals::UPowerShurDes,   &Globals::power2length},
    {3, "oPower3", "oPower3Select", "oBuyPower3", sPowerRocket,   &Globals::UPowerRocName,    &Globals::UPowerRocDes,    &Globals::power3length},
    {4, "oPower4", "oPower4Select", "oBuyPower4", sPower301,      &Globals::UPower301Name,    &Globals::UPower301Des,    &Globals::power4length},
    {5, "oPower5", "oPower5Select", "oBuyPower5", sPowerTriple,   &Globals::UPowerTripName,   &Globals::UPowerTripDes,   &Globals::power5length},
    {6, "oPower6", "oPower6Select", "oBuyPower6", sPowerGren,     &Globals::UPowerGrenName,   &Globals::UPowerGrenDes,   &Globals::power6length},
    {7, "oPower7", "oPower7Select", "oBuyPower7", sPowerMassive,  &Globals::UPowerMassName,   &Globals::UPowerMassDes,   &Globals::power7length},
};
// clang-format on

const ShopPower* powerNamed(std::string_view kind, std::string_view ShopPower::*field) {
    // The caller picks the name column to search, so rows, selectors and buy buttons share this
    // lookup. The pointer stays valid because the table is static.
    for (const auto& p : kShopPowers)
        if (p.*field == kind) return &p;
    return nullptr;
}

const ShopPower* powerNumbered(double number) {
    for (const auto& p : kShopPowers)
        if (p.number == number) return &p;
    // An empty loadout slot holds 0, which matches no power and ends here.
    return nullptr;
}

engine::KindId kindNamed(std::string_view name) { return engine::Kinds::registry().find(name); }

constexpr double kButtonDepth = -1;  // selectors and buy buttons over their cards

void drawLabel(engine::World& w, engine::Draw& d, double label, double x, double y) {
    if (const auto s = labelSprite(w, label); s != engine::kNoSprite) d.sprite(s, 0, x, y);
}

}  // namespace

std::span<const ShopPower> shopPowers() { return kShopPowers; }

// ---- the rows -----------------------------------------------------------------------------------

void PowerRow::declare(engine::Declare<PowerRow>& d) { d.sprite(sPowerRow); }

void PowerRow::onCreate() {
    power_ = powerNamed(kindName(), &ShopPower::row);
    imageSpeed = 0;
    if (!power_) return;
    if (engine::Instance* s = world().create(power_->selector, x + kSelectorX, y + kSelectorY)) sel = s->handle();
    if (engine::Instance* b = world().create(power_->buy, x + kBuyX, y + kBuyY)) buy = b->handle();
}

void PowerRow::onStep() {
    if (engine::Instance* s = world().get(sel)) {
        s->x = x + kSelectorX;
        s->y = y + kSelectorY;
    }
    // The buy button sleeps while the popup it opened shows; it wakes where it was.
    if (engine::Instance* b = world().get(buy)) {
        b->x = x + kBuyX;
        b->y = y + kBuyY;
    }
}

void PowerRow::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (!power_) return;
    if (const auto icon = spriteOf(power_->icon); icon != engine::kNoSprite) d.sprite(icon, 0, x + kIconX, y + kIconY);
    drawLabel(world(), d, g().*power_->name, x + kNameX, y + kNameY);
    drawLabel(world(), d, g().*power_->description, x + kTextX, y + kTextY);
}

// ---- choosing the loadout -----------------------------------------------------------------------

void PowerSelector::declare(engine::Declare<PowerSelector>& d) {
    d.sprite(sPowerSelect);
    d.depth(kButtonDepth);
}

void PowerSelector::onCreate() {
    power_ = powerNamed(kindName(), &ShopPower::selector);
    imageSpeed = 0;
    if (!power_) return;
    // The loadout lives in Globals, so a selector created on a later visit shows its power as
    // chosen again.
    selected = g().powera == power_->number || g().powerb == power_->number ? 1 : 0;
    imageIndex = selected;
}

void PowerSelector::onTimer(int n) {
    // The press only starts the timer; `canClick` is tested when it runs out, so a popup that
    // opens in between still blocks the choice.
    if (n == 0 && g().canClick == 1 && power_) toggle();
}

// The first slot fills first; once both are full, a new choice replaces the second and the first
// stays.
void PowerSelector::toggle() {
    Globals& s = g();
    const int n = power_->number;
    if (selected == 1) {
        audio().play(sndPowerDeselect);
        // The other slot does not move up. With slots 2 and 5, taking out 2 leaves 0 and 5, and
        // the next choice goes into `powera`.
        if (s.powera == n) s.powera = 0;
        else if (s.powerb == n) s.powerb = 0;
        selected = 0;
        return;
    }
    audio().play(sndPowerSelect);
    // The power being replaced must be looked up before `powerb` is overwritten. With slots 2 and
    // 5, choosing 7 clears the selector of 5 and leaves 2 and 7.
    if (s.powera != 0 && s.powerb != 0)
        if (const ShopPower* replaced = powerNumbered(s.powerb))
            world().forEach(kindNamed(replaced->selector),
                            [](engine::Instance& other) { static_cast<PowerSelector&>(other).selected = 0; });
    selected = 1;
    if (s.powera == 0) s.powera = n;
    else s.powerb = n;
}

// The frame follows `selected` each step, so toggle() can switch off another selector by changing
// that number alone.
void PowerSelector::onStep() { imageIndex = selected == 1 ? 1 : 0; }

void PowerSelector::onDraw(engine::Draw& d) {
    drawSelf(d);
    drawLabel(world(), d, selected == 1 ? g().UPowerDeselect : g().UPowerSelect, x, y);
}

// ---- buying levels ------------------------------------------------------------------------------

void BuyPowerButton::declare(engine::Declare<BuyPowerButton>& d) {
    d.sprite(sBuyPower);
    d.depth(kButtonDepth);
}

void BuyPowerButton::onCreate() {
    power_ = powerNamed(kindName(), &ShopPower::buy);
    imageSpeed = 0;
    cost = kPowerPriceUnit;
}

void BuyPowerButton::onPress() {
    // level() dereferences `power_` without a test, so this check has to come before its first
    // use.
    if (g().canClick != 1 || !power_) return;
    audio().play(sndUIButton);
    // The pop and the click come before the level test, so a full power's button still answers the
    // press but takes no candies.
    imageXscale = imageYscale = kPop;
    timer[0] = kPopFrames;
    if (level() >= kTopPowerLevel) return;
    // Going from level 2 to 3 costs 1000 * 3 = 3000, and a balance of exactly 3000 is enough.
    // onDraw shows powerPrice(), which uses kPowerPriceUnit instead of `cost`, so the two must
    // stay equal for the shown price to be the one charged.
    const double price = cost * (level() + 1);
    if (g().totalCandies >= price) {
        audio().play(sndMoneyCut);
        g().totalCandies -= price;
        level() += 1;
        return;
    }
    // Asleep and out of sight until the popup closes, so a second press cannot open another.
    world().deactivate(*this);
    // The press that lands on this button can also start a drag. oScroll drops a release made
    // while `canClick` is 0, so a drag left on would carry on after the popup with an old `prevy`.
    if (oScroll* scroller = world().first<oScroll>()) scroller->scroll = 0;
    openNotEnough(world());
}

void BuyPowerButton::onTimer(int n) {
    if (n == 0) imageXscale = imageYscale = 1;
}

void BuyPowerButton::onDraw(engine::Draw& d) {
    if (!power_) return;
    const bool full = level() >= kTopPowerLevel;
    if (world().sprites().valid(sprite)) d.sprite(sprite, full ? kFullFrame : kBuyFrame, x, y, look());
    // One segment is 100 pixels wide: level 3 shows 300. Level 0 draws no bar, and the cap keeps a
    // stored level above 5 at 500.
    if (const auto bar = spriteOf(sPowerFull); bar != engine::kNoSprite && level() > 0)
        d.spritePart(bar, 0, {0, 0, kSegment * std::min<double>(level(), kTopPowerLevel), kBarHeight}, x + kBarX,
                     y + kBarY);
    // A full power has no next level: its button shows the full look instead of a price.
    if (full) return;
    d.setColour(engine::kWhite);
    d.setFont("font1");
    // Offset and text size follow the button's scale, so the price stays in place on the face
    // during the pop: at 1.2 the x offset goes from -110 to -132.
    d.text(x + kPriceX * imageXscale, y + kPriceY * imageYscale, std::to_string(static_cast<long long>(powerPrice(level()))),
           kPriceScale * imageXscale);
}

// ---- scrolling ----------------------------------------------------------------------------------

void oScroll::declare(engine::Declare<oScroll>& d) { d.depth(kDepth); }

void oScroll::onCreate() {
    // A display taller than the list's margins allow opens the list at its top edge, so the first
    // drag does not jump.
    engine::View& v = view();
    // std::clamp needs its upper bound no lower than its lower one. On a tall view lowestTop() can
    // fall below 144; the max then narrows the range to 144 alone.
    v.y = std::clamp(v.y, highestTop(), std::max(highestTop(), lowestTop()));
    scroll = 0;
    prevy = 0;
    momentum2 = 0;
    scrolldir2 = 0;
    usemomentum = 1;
}

// The view's top when its bottom edge is 144 above the room's end: a room of 3000 and a view of
// 1500 give 1356.
double oScroll::lowestTop() const { return world().roomHeight() - kMargin - view().h; }

void oScroll::onStep() {
    const bool pressed = pressed_, released = released_;
    // The touch events only set these flags, and each step uses them up. Clearing them before the
    // `canClick` test keeps touches made under the popup from acting once it closes.
    pressed_ = released_ = false;
    if (g().canClick == 0) return;
    if (scroll == 0 && usemomentum == 1 && momentum2 > 0) glide();
    if (scroll == 0 && pressed) {
        scroll = 1;
        prevy = world().touchDisplayY();
    }
    // This also runs in the step of the press, where the travel is 0 and so `momentum2` becomes 0:
    // touching a gliding list stops it.
    if (scroll == 1 && world().touchHeld()) drag();
    // `momentum2` is kept, and with `scroll` back at 0 the next step's glide takes it over.
    if (released) {
        scroll = 0;
        prevy = 0;
    }
}

void oScroll::drag() {
    engine::View& v = view();
    const double travel = world().touchDisplayY() - prevy;
    // Half of this step's travel, rounded, becomes the glide speed: 25 pixels give 13. A finger
    // that rests before lifting leaves 0, so the list stays put.
    momentum2 = std::abs(std::round(travel / 2));
    scrolldir2 = travel > 0 ? 0 : 1;
    // A finger moving down has positive travel and lowers the view's y, so the list follows the
    // finger. `prevy` is then renewed, which makes the travel that of a single step.
    v.y = std::clamp(v.y - travel, highestTop(), std::max(highestTop(), lowestTop()));
    prevy = world().touchDisplayY();
}

// The list glides on in the direction of the last drag, a pixel a frame slower each frame, and
// stops dead at either end.
void oScroll::glide() {
    engine::View& v = view();
    // A speed of 13 moves the view 13, 12, 11 and so on down to 1, 91 pixels in all if no end is
    // reached.
    const double top = v.y + (scrolldir2 == 0 ? -momentum2 : momentum2);
    const double roomH = world().roomHeight();
    if (top <= kMargin - 1) {
        v.y = kMargin;
        momentum2 = 0;
    } else if (top + v.h >= roomH - kMargin + 1) {
        // The same max as in drag(), so the lower stop never lies above the upper one when the
        // view is taller than the space between the margins.
        v.y = std::max(highestTop(), lowestTop());
        momentum2 = 0;
    } else {
        v.y = top;
        momentum2 -= 1;
    }
}

void oScroll::onDraw(engine::Draw& d) {
    const engine::View& v = view();
    drawMenuBackground(d, world(), spriteOf(bMenu), v.x - 96, v.y - 144);
}

void oScroll::describe(nlohmann::json& out) const {
    out["scroll"] = scroll;
    out["prevy"] = prevy;
    out["momentum2"] = momentum2;
    out["scrolldir2"] = scrolldir2;
}

// ---- the ways out -------------------------------------------------------------------------------

void ShopExit::onEndStep() {
    // Placed at the end of the step, after oScroll has moved the view in its own step, so the
    // button does not trail behind a scrolling list.
    const engine::View& v = view();
    x = onRight() ? v.x + v.w - kFromSide : v.x + kFromSide;
    y = v.y + v.h - kFromBottom;
}

void ShopExit::leaveFor(const char* room) {
    // Buying and choosing change only Globals, so a new way out of the shop has to come through
    // here too, with the save calls before the room change.
    scrPowers(world());
    scrPowersWrite(world());
    world().goTo(room);
}

void oButtonChar::declare(engine::Declare<oButtonChar>& d) {
    d.sprite(sButtonBack);
    d.depth(kDepth);
}

void oButtonChap::declare(engine::Declare<oButtonChap>& d) {
    d.sprite(sButtonForward);
    d.depth(kDepth);
}

void registerPowerShopKinds() {
    auto& kinds = engine::Kinds::registry();
    const engine::KindId row = engine::kindOf<PowerRow>();
    const engine::KindId selector = engine::kindOf<PowerSelector>();
    const engine::KindId buy = engine::kindOf<BuyPowerButton>();
    // The names registered here come from the same table that powerNamed() searches, so a new
    // power needs only a new entry to get its three kinds. The shared class kinds are fetched
    // first because addMember takes them as parents.
    for (const auto& p : kShopPowers) {
        kinds.addMember(std::string(p.row), row, [] { return std::make_unique<PowerRow>(); }, false);
        kinds.addMember(std::string(p.selector), selector, [] { return std::make_unique<PowerSelector>(); }, true);
        kinds.addMember(std::string(p.buy), buy, [] { return std::make_unique<BuyPowerButton>(); }, true);
    }
    engine::kindOf<oScroll>();
    engine::kindOf<oButtonChar>();
    engine::kindOf<oButtonChap>();
}

}  // namespace kestrava
