/*
 * Runs the shop in which ships are paged through sideways, chosen, or bought with candies.
 * oCharSelControl keeps the page and the scroll and places the displays; each display takes its
 * select button and flame along, and the arrows turn the same page. A select button acts on its
 * timer: it chooses an owned ship, buys one the candies cover, or opens the popup. The lasting
 * state is in the globals, and the buttons hold copies that choose and buy keep in step. Displays
 * and select buttons are created by name, so registerCharacterKinds has to run first.
 */
#include "menus/characters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/links.h"
#include "core/save.h"

namespace kestrava {

namespace {

// clang-format off
constexpr Character kCharacters[] = {
    // number  display   select       ship      owned flag                 price  name
    {1, "oChar1", "oCharSel1", sPlayer1, nullptr,                   0,    &Globals::UChar1},
    {2, "oChar2", "oCharSel2", sPlayer2, &Globals::player2bought, 1000,   &Globals::UChar2},
    {3, "oChar3", "oCharSel3", sPlayer3, &Globals::player3bought, 2000,   &Globals::UChar3},
    {4, "oChar4", "oCharSel4", sPlayer4, &Globals::player4bought, 3000,   &Globals::UChar4},
    {5, "oChar5", "oCharSel5", sPlayer5, &Globals::player5bought, 4000,   &Globals::UChar5},
    {6, "oChar6", "oCharSel6", sPlayer6, &Globals::player6bought, 5000,   &Globals::UChar6},
};
// clang-format on

const Character* characterNamed(std::string_view kind, std::string_view Character::*field) {
    // `field` says which column to compare, display or select, so one search serves both classes.
    // A name in no row gives null.
    for (const auto& c : kCharacters)
        if (c.*field == kind) return &c;
    return nullptr;
}

engine::KindId kindNamed(std::string_view name) { return engine::Kinds::registry().find(name); }

constexpr double kEyeDepth = -3, kCloseDepth = -3;

}  // namespace

std::span<const Character> characters() { return kCharacters; }

bool characterOwned(const Globals& g, int number) {
    // Numbers count from 1 and the table from 0, so 1..6 become the indices 0..5; anything else is
    // owned by nobody.
    if (number < 1 || number > static_cast<int>(std::size(kCharacters))) return false;
    const Character& c = kCharacters[static_cast<std::size_t>(number - 1)];
    // A row without a flag is the ship every player has from the start. For the others the flag
    // must be exactly 1.
    return c.owned == nullptr || g.*c.owned == 1;
}

// ---- paging -------------------------------------------------------------------------------------

void oCharSelControl::onCreate() {
    visible = false;
    page = 0;
    score_x = 0;
    // Created off the screen; onStep gives each display its place in the row.
    for (const auto& c : kCharacters) world().create(c.display, -500, -500);
}

void oCharSelControl::onPressAnywhere() { mx = world().touchX(); }

// The row follows the finger from the current page's rest place: on page -1 of a room 800 wide, a
// finger 50 to the left gives -800 - 50 = -850.
void oCharSelControl::onHoldAnywhere() {
    score_x = std::clamp(page * world().roomWidth() + (world().touchX() - mx), -10000.0, 10000.0);
}

// A finger moving left gives a negative dx and leads to the next ship. A shorter drag keeps the
// page, and onStep brings the row back to its rest place.
void oCharSelControl::onReleaseAnywhere() {
    const double dx = world().touchX() - mx;
    if (std::abs(dx) > kSwipeMin) turnPage(dx < 0 ? -1 : 1);
}

// Pages run down from 0 to kLastPage. The clamp serves swipes and arrows alike, so neither can
// leave the row.
void oCharSelControl::turnPage(int step) { page = std::clamp(page + step, kLastPage, 0); }

void oCharSelControl::onStep() {
    const double width = world().roomWidth();
    const double rest = page * width;
    // Each step covers a fifth of what remains, so the row slows as it arrives: with a rest place
    // of -800 it goes from 0 to -160, then -288.
    if (score_x != rest) score_x += (rest - score_x) / 5;
    int k = 0;
    for (const auto& c : kCharacters) {
        if (engine::Instance* display = world().first(kindNamed(c.display))) {
            // Ships stand one room width apart. On page -k the scroll cancels width * k, which
            // leaves ship k at the middle of the room plus kCorrection.
            display->x = score_x + width * k + width / 2 + kCorrection;
            display->y = world().roomHeight() / 2 - kAboveCentre;
        }
        ++k;
    }
}

void oCharSelControl::describe(nlohmann::json& out) const {
    out["page"] = page;
    out["score_x"] = score_x;
    out["mx"] = mx;
}

// ---- the characters -----------------------------------------------------------------------------

void CharacterDisplay::onCreate() {
    character_ = characterNamed(kindName(), &Character::display);
    imageSpeed = 0;
    imageXscale = imageYscale = kScale;
    // Without a row there is no ship to show, and neither a button nor a flame is made.
    if (!character_) return;
    sprite = spriteOf(character_->ship);
    // The button is an instance of its own and is kept by handle, not by pointer, so that onStep
    // can ask each time whether it still exists.
    if (engine::Instance* button = world().create(character_->select, x, y + kSelectBelow)) sele = button->handle();
    if (engine::Instance* flame = world().create(kindRef<oFire>(), x, y + kFlameBelow)) {
        flame->imageXscale = flame->imageYscale = kScale;
        fire = flame->handle();
    }
}

// The controller moves only the display, so the button and the flame are brought to it again in
// each step.
void CharacterDisplay::onStep() {
    if (engine::Instance* button = world().get(sele)) {
        button->x = x;
        button->y = y + kSelectBelow;
    }
    if (engine::Instance* flame = world().get(fire)) {
        flame->x = x;
        flame->y = y + kFlameBelow;
    }
}

void CharacterDisplay::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto base = spriteOf(sCharBase); base != engine::kNoSprite) d.sprite(base, 0, x, y + kBaseBelow);
    // `name` points to a member of the globals, so the label number is read at each draw and not
    // kept in the table.
    if (character_)
        if (const auto name = labelSprite(world(), g().*character_->name); name != engine::kNoSprite)
            d.sprite(name, 0, x, y + kNameBelow);
    if (const auto pilot = spriteOf(sTitoIdle); pilot != engine::kNoSprite)
        d.sprite(pilot, 0, x + kPilotX, y + kPilotY, {.xscale = kScale, .yscale = kScale});
}

// ---- the select buttons -------------------------------------------------------------------------

void CharacterSelect::declare(engine::Declare<CharacterSelect>& d) {
    d.sprite(sCharSel);
    d.depth(-1);  // over the stand of its ship
}

void CharacterSelect::onCreate() {
    character_ = characterNamed(kindName(), &Character::select);
    imageSpeed = 0;
    imageIndex = kNormalFrame;
    if (!character_) return;
    // Copies of the globals as they are at creation; from then on choose and buy have to update
    // both sides.
    selected = g().playerType == character_->number ? 1 : 0;
    // The first ship has no flag to read, so its `bought` and `cost` stay at their initial values.
    if (character_->owned) {
        bought = g().*character_->owned == 1 ? 1 : 0;
        cost = character_->price;
    }
}

void CharacterSelect::onPress() {
    imageIndex = kPressedFrame;
    // While this is 0, onDraw moves the caption or price by kPressDip along with the pressed look.
    drawButton = 0;
}

void CharacterSelect::onLeave() {
    imageIndex = kNormalFrame;
    drawButton = 1;
}

void CharacterSelect::onRelease() {
    imageIndex = kNormalFrame;
    drawButton = 1;
    audio().play(sndUIButton);
    // The purchase or choice waits for the timer, so the button is back in its normal look when it
    // happens.
    timer[0] = 1;
}

void CharacterSelect::onTimer(int n) {
    if (n != 0 || !character_) return;
    // Ownership is asked first, so an owned ship is never paid for again. Candies equal to the
    // price are enough: 2000 candies buy the ship for 2000 and leave 0.
    if (owned()) {
        choose();
    } else if (g().totalCandies >= cost) {
        buy();
    } else {
        openNotEnough(world());
    }
}

void CharacterSelect::choose() {
    // A tap on the ship already chosen ends here and saves nothing again.
    if (selected == 1) return;
    selected = 1;
    g().playerType = character_->number;
    savePlayerType(world());
    for (const auto& c : kCharacters) {
        if (&c == character_) continue;
        // At most one button may show as chosen, so the others are cleared. The cast holds because
        // registerCharacterKinds makes every select kind a CharacterSelect.
        world().forEach(kindNamed(c.select), [](engine::Instance& other) { static_cast<CharacterSelect&>(other).selected = 0; });
    }
}

// Buying does not choose the ship: a second tap does.
void CharacterSelect::buy() {
    audio().play(sndMoneyCut);
    // The candies, the button's copy and the global flag all change before the save call, which is
    // given only the world and the ship's number.
    g().totalCandies -= cost;
    bought = 1;
    // Needs a row with an owned flag, as the null pointer of the first ship cannot be followed.
    g().*character_->owned = 1;
    saveCharacterBought(world(), character_->number);
}

void CharacterSelect::onDraw(engine::Draw& d) {
    if (world().sprites().valid(sprite)) {
        // The button's colour says what a tap does: green for the chosen ship, blue to choose an
        // owned one, orange to buy; its frames are the pressed and the normal look.
        const engine::SpriteRef state = !owned() ? sCharSelBuy : selected == 1 ? sCharSelChosen : sCharSel;
        const auto picture = spriteOf(state);
        // If the picture for the state is missing, the button falls back to its own sprite.
        d.sprite(picture != engine::kNoSprite ? picture : sprite, static_cast<int>(imageIndex), x, y, look());
    }
    const double press = drawButton == 0 ? kPressDip : 0;
    if (owned()) {
        const double label = selected == 1 ? g().UCharSelected : g().UCharSelect;
        if (const auto s = labelSprite(world(), label); s != engine::kNoSprite) d.sprite(s, 0, x, y + press);
        // An owned ship has no price to show, so the badge and the number below are left out.
        return;
    }
    if (const auto badge = spriteOf(sBuyWithCandy); badge != engine::kNoSprite) d.sprite(badge, 0, x + kBadgeX, y + press);
    d.setColour(engine::kWhite);
    d.setFont("font1");
    // The cast drops the decimals that to_string would write for a double: 3000 and not
    // 3000.000000.
    d.text(x + kPriceX, y + kPriceY + press, std::to_string(static_cast<long long>(cost)), kPriceScale);
}

void CharacterSelect::describe(nlohmann::json& out) const {
    out["selected"] = selected;
    out["drawButton"] = drawButton;
    out["bought"] = bought;
    out["cost"] = cost;
}

// ---- the arrows ---------------------------------------------------------------------------------

namespace {
// Null in a room without a paging control, which is why each caller checks the result.
oCharSelControl* pager(engine::World& w) { return w.first<oCharSelControl>(); }
}  // namespace

void CharacterArrow::onCreate() {
    imageSpeed = 0;
    imageIndex = 0;
}

void CharacterArrow::onPress() {
    imageIndex = 1;
    const oCharSelControl* control = pager(world());
    if (!control) return;
    // A positive step leads back towards page 0, the first ship. At the end of the row the arrow
    // takes its pressed look but neither clicks nor starts the timer.
    const bool canTurn = step() > 0 ? control->page < 0 : control->page > oCharSelControl::kLastPage;
    if (!canTurn) return;
    audio().play(sndUIButton);
    timer[0] = kDelay;
}

void CharacterArrow::onStep() {
    // Hides the arrow that has nowhere to go: on page 0 the one with the positive step, on the
    // last page the other.
    if (const oCharSelControl* control = pager(world()))
        visible = step() > 0 ? control->page != 0 : control->page != oCharSelControl::kLastPage;
}

void CharacterArrow::onTimer(int n) {
    if (n != 0) return;
    // The page may have changed by a swipe since the press; turnPage clamps again, so the late
    // turn stays within the row.
    if (oCharSelControl* control = pager(world())) control->turnPage(step());
}

void oCharSelLeft::declare(engine::Declare<oCharSelLeft>& d) { d.sprite(sCharSelLeft); }

void oCharSelRight::declare(engine::Declare<oCharSelRight>& d) { d.sprite(sCharSelRight); }

// ---- furniture ----------------------------------------------------------------------------------

void oFrontPowers::declare(engine::Declare<oFrontPowers>& d) { d.sprite(sButtonForward); }

void oFrontPowers::act() { world().goTo("rPowerSelection"); }

void oCandyBar2::declare(engine::Declare<oCandyBar2>& d) {
    d.sprite(sCandyBar2);
    d.depth(kDepth);
}

void oCandyBar2::onEndStep() {
    // Taken from the view anew at each end step, so the bar keeps its place on the screen when the
    // view moves.
    x = view().x + kFromLeft;
    y = view().y + kFromTop;
}

void oCandyBar2::onDraw(engine::Draw& d) {
    drawSelf(d);
    d.setFont("font3Candy");
    d.text(x + kCountX, y + kCountY, std::to_string(static_cast<long long>(g().totalCandies)));
}

// ---- the not-enough popup -----------------------------------------------------------------------

void openNotEnough(engine::World& w) {
    // One popup at a time: a further tap while it is open changes nothing.
    if (w.exists<oNotEnough>()) return;
    const engine::View& v = w.view();
    w.create<oNotEnough>(v.x + v.w / 2, v.y + v.h / 2);
}

void oNotEnough::declare(engine::Declare<oNotEnough>& d) {
    d.sprite(sNotEnough);
    d.depth(kDepth);
}

void oNotEnough::onCreate() {
    const engine::View& v = view();
    // Replaces the y given by openNotEnough, while x stays in the middle. The popup starts below
    // the view's bottom edge and rises, since a negative speed leads up.
    y = v.y + v.h + kStartBelow;
    setVspeed(-kRiseSpeed);
    // Stays 0 until the close button's timer sets it back to 1.
    g().canClick = 0;
    world().create(kindRef<oDarken>(), v.x, v.y);
    eye = create<oNotEnoughEye>(x, y - kEyeAbove).handle();
    close = create<oButtonClose2>(x + kCloseX, y + kCloseY).handle();
    audio().play(sndNoMoney);
}

void oNotEnough::onEndStep() {
    const engine::View& v = view();
    // Stops at the first end step that finds the popup above the middle. In a view from 0 to 800
    // that is the first y below 400, so it may rest slightly higher than the exact centre.
    if (y < v.y + v.h / 2) setVspeed(0);
    // The eye and the close button are separate instances and are moved after the popup, so they
    // rise with it and stop where it stops.
    if (engine::Instance* e = world().get(eye)) {
        e->x = x;
        e->y = y - kEyeAbove;
    }
    if (engine::Instance* c = world().get(close)) {
        c->x = x + kCloseX;
        c->y = y + kCloseY;
    }
}

void oNotEnough::onDrawAfter(engine::Draw& d) {
    drawSelf(d);
    if (const auto label = labelSprite(world(), g().UNotEnoughCandy); label != engine::kNoSprite)
        d.sprite(label, 0, x, y + kLabelBelow);
}

void oNotEnoughEye::declare(engine::Declare<oNotEnoughEye>& d) {
    d.sprite(sNotEnoughEye);
    d.depth(kEyeDepth);
}

void oNotEnoughEye::onStep() {
    imageAngle += kTurn;
    // Brings the angle back by one full turn, which looks the same and keeps the number from
    // growing while the popup stays open.
    if (imageAngle >= 360) imageAngle -= 360;
}

void oButtonClose2::declare(engine::Declare<oButtonClose2>& d) {
    d.sprite(sButtonClose);
    d.depth(kCloseDepth);
}

void oButtonClose2::onCreate() {
    imageSpeed = 0;
    imageIndex = 0;
}

void oButtonClose2::onPress() {
    imageIndex = 1;
    // The countdown starts at the press, unlike the select buttons', which start theirs at the
    // release.
    timer[0] = kDelay;
}

void oButtonClose2::onRelease() {
    imageIndex = 0;
    audio().play(sndUIButton);
}

void oButtonClose2::onTimer(int n) {
    if (n != 0) return;
    engine::World& w = world();
    // Undoes what opening the popup did: clicks are allowed again, and the popup, its eye, the
    // darkening and this button itself are destroyed.
    g().canClick = 1;
    w.activateAll();
    for (engine::KindId k : {engine::kindOf<oNotEnough>(), engine::kindOf<oNotEnoughEye>(),
                             engine::kindOf<oButtonClose2>(), kindRef<oDarken>()})
        w.forEach(k, [](engine::Instance& i) { i.destroy(); });
}

void registerCharacterKinds() {
    auto& kinds = engine::Kinds::registry();
    engine::kindOf<oCharSelControl>();
    const engine::KindId display = engine::kindOf<CharacterDisplay>();
    const engine::KindId select = engine::kindOf<CharacterSelect>();
    for (const auto& c : kCharacters) {
        // The names are those of the table, so characterNamed can lead each instance back to its
        // row through kindName(). Both base kinds must exist before, as their ids are passed here.
        kinds.addMember(std::string(c.display), display, [] { return std::make_unique<CharacterDisplay>(); }, false);
        kinds.addMember(std::string(c.select), select, [] { return std::make_unique<CharacterSelect>(); }, true);
    }
    engine::kindOf<oCharSelLeft>();
    engine::kindOf<oCharSelRight>();
    engine::kindOf<oFrontPowers>();
    engine::kindOf<oCandyBar2>();
    engine::kindOf<oNotEnough>();
    engine::kindOf<oNotEnoughEye>();
    engine::kindOf<oButtonClose2>();
}

}  // namespace kestrava
