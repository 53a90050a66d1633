/*
 * Puts a panel over the level list where the player sets a level, a fire pattern and a damage
 * switch, and starts a practice run from them. The button makes the box, and the box makes its
 * controls and gives each a handle back to itself. A press finds the box through that handle and
 * changes its `choice`, which the box reads again at each draw. Creating the box rests the list
 * and destroying it wakes the list, so closing must go through onDestroy.
 */
#include "menus/practice.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/labels.h"
#include "core/rooms.h"
#include "menus/chapters.h"
#include "menus/watch.h"

namespace kestrava {

namespace {

std::string levelCaption(int level) { return std::to_string(chapterOf(level)) + "-" + std::to_string(placeInChapter(level)); }

// Draws nothing when the word has no picture, so callers need no check of their own.
void drawWord(engine::Draw& d, const engine::World& w, Word word, double x, double y, double scale = 1) {
    if (const auto s = wordSprite(w, word); s != engine::kNoSprite) d.sprite(s, 0, x, y, {.xscale = scale, .yscale = scale});
}

// The highest level the player may practise: the highest open one, never past the last level.
int highestOpen(const Globals& s) {
    // An unlock value below 1 counts as level 1, so callers have at least one level to offer.
    const int open = s.levelUnlocked >= 1 ? static_cast<int>(s.levelUnlocked) : 1;
    return open < kLevelCount ? open : kLevelCount;
}

}  // namespace

// ---- the list's button ----------------------------------------------------------------------------

void oPracticeButton::declare(engine::Declare<oPracticeButton>& d) { d.sprite(sPracticeButton); }

void oPracticeButton::act() {
    // The check keeps it to one box: a second would lie over the first, and closing either would
    // wake the list under the other.
    if (!exists<oPracticeBox>()) create<oPracticeBox>(world().roomWidth() / 2, view().y + view().h / 2);
}

void oPracticeButton::drawOver(engine::Draw& d) { drawWord(d, world(), Word::Practice, x, y - 4); }

// ---- the box ----------------------------------------------------------------------------------------

void oPracticeBox::declare(engine::Declare<oPracticeBox>& d) {
    d.sprite(sPracticeBox);
    // A lower depth is nearer the viewer: the controls, at -110, must stay below this value to
    // show on the panel.
    d.depth(-100);
}

void oPracticeBox::onCreate() {
    restTheList(world(), true);
    // The level the player most likely wants: the highest open one of the chapter in view.
    const int top = highestOpen(g());
    choice.level = top;
    // For a chapter of levels 6 to 10, a top of 8 picks 8 and a top of 12 picks 10. With a top of
    // 3 the chapter is not reached yet, so the choice stays at 3.
    for (const Chapter& c : chapters())
        if (world().roomName() == c.room && c.firstLevel <= top) choice.level = std::min(c.lastLevel, top);
    using Role = oPracticeControl::Role;
    struct Place {
        Role role;
        double dx, dy;
        double xscale;
    };
    // Offsets are from the box's centre. An xscale of -1 mirrors the step button, so one picture
    // serves both directions.
    constexpr Place kPlaces[] = {
        {Role::LevelDown, -kStepX, kLevelRowY, -1},   {Role::LevelUp, kStepX, kLevelRowY, 1},
        {Role::PatternDown, -kStepX, kPatternRowY, -1}, {Role::PatternUp, kStepX, kPatternRowY, 1},
        {Role::NoDamage, kToggleX, kDamageRowY, 1},   {Role::Start, 0, kStartY, 1},
        {Role::Close, kCloseX, kCloseY, 1},
    };
    for (const Place& p : kPlaces) {
        auto& c = create<oPracticeControl>(x + p.dx, y + p.dy);
        // Role and box are filled in only after create returns, so a control's onCreate could not
        // rely on them. The first frame and the sprite are therefore set here too.
        c.role = p.role;
        c.box = handle();
        c.imageXscale = p.xscale;
        c.imageIndex = c.role == Role::NoDamage && choice.noDamage ? 2 : 0;
        if (p.role == Role::Close) c.sprite = spriteOf(sButtonClose);
        if (p.role == Role::NoDamage) c.sprite = spriteOf(sToggle);
        if (p.role == Role::Start) c.sprite = spriteOf(sPracticeButton);
    }
}

void oPracticeBox::onDestroy() {
    // The controls are objects of their own and would outlive the box. Comparing handles takes
    // only the ones that belong to this box.
    world().forEach<oPracticeControl>([&](oPracticeControl& c) {
        if (c.box == handle()) world().destroy(c);
    });
    restTheList(world(), false);
}

void oPracticeBox::stepLevel(int by) {
    const int top = highestOpen(g());
    // Passing either end lands on the other: with a top of 7, one step up from 7 gives 8 and then
    // 1, and one step down from 1 gives 0 and then 7.
    choice.level += by;
    if (choice.level < 1) choice.level = top;
    if (choice.level > top) choice.level = 1;
}

void oPracticeBox::stepPattern(int by) {
    choice.firePattern += by;
    if (choice.firePattern < 1) choice.firePattern = kFirePatternCount;
    if (choice.firePattern > kFirePatternCount) choice.firePattern = 1;
}

void oPracticeBox::start() { beginPractice(world(), choice); }

void oPracticeBox::onDraw(engine::Draw& d) {
    drawSelf(d);
    drawWord(d, world(), Word::Practice, x, y + kTitleY, 1.5);
    // The box captions' picture stands right of its origin: centred by its own width.
    if (const auto level = labelSprite(world(), g().ULevel); level != engine::kNoSprite) {
        const engine::SpriteInfo& info = world().sprites().info(level);
        // A picture 200 wide with its origin at 20 is drawn at x - 80, so it spans x - 100 to x +
        // 100.
        d.sprite(level, 0, x - (info.width / 2 - info.originX), y + kLevelCaptionY);
    }
    drawWord(d, world(), Word::FirePattern, x, y + kPatternCaptionY);
    drawWord(d, world(), Word::NoDamage, x + 60, y + kDamageRowY - 6);
    d.setFont("font1");
    d.setColour(engine::kWhite);
    d.setAlign(engine::HAlign::Centre, engine::VAlign::Top);
    d.text(x, y + kLevelRowY - 30, levelCaption(choice.level));
    d.text(x, y + kPatternRowY - 30, std::to_string(choice.firePattern));
}

void oPracticeBox::describe(nlohmann::json& out) const {
    out["level"] = choice.level;
    out["firePattern"] = choice.firePattern;
    out["noDamage"] = choice.noDamage;
}

// ---- the box's controls -----------------------------------------------------------------------------

void oPracticeControl::declare(engine::Declare<oPracticeControl>& d) {
    d.sprite(sStepButton);
    d.depth(-110);
}

// The switch uses two pairs of frames, 0 and 1 for off, 2 and 3 for on, as pressedFrame adds one
// to this. It reads the box's choice, so the frame cannot drift from the setting.
int oPracticeControl::normalFrame() const {
    if (role != Role::NoDamage) return 0;
    const auto* b = world().get<oPracticeBox>(box);
    return b && b->choice.noDamage ? 2 : 0;
}

void oPracticeControl::act() {
    auto* b = world().get<oPracticeBox>(box);
    if (!b) return;
    switch (role) {
        case Role::LevelDown: b->stepLevel(-1); break;
        case Role::LevelUp: b->stepLevel(1); break;
        case Role::PatternDown: b->stepPattern(-1); break;
        case Role::PatternUp: b->stepPattern(1); break;
        case Role::NoDamage: b->toggleDamage(); break;
        // Start and Close return before the frame update below, because closing the box also
        // destroys this control.
        case Role::Start: b->start(); return;
        case Role::Close: b->close(); return;
    }
    imageIndex = normalFrame();
}

void oPracticeControl::drawOver(engine::Draw& d) {
    if (role == Role::Start)
        if (const auto s = labelSprite(world(), g().UStart); s != engine::kNoSprite) d.sprite(s, 0, x, y - 4);
}

// Written as the enum's number, so reordering Role changes what is reported.
void oPracticeControl::describe(nlohmann::json& out) const { out["role"] = static_cast<int>(role); }

void registerPracticeKinds() {
    engine::kindOf<oPracticeButton>();
    engine::kindOf<oPracticeBox>();
    engine::kindOf<oPracticeControl>();
}

}  // namespace kestrava
