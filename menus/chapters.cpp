/*
 * Carries the player from the chapter select into a level, by way of the chapter buttons, the
 * level buttons and the controls screen. The kChapters table ties it together: the chapter buttons
 * are registered, created, placed and looked up by its rows. oChapterController owns the scroll
 * and writes the buttons' positions each step, while a ChapterButton measures its own shift
 * between press and release to tell a tap from a swipe. A button's release only starts timer 0,
 * and the timer changes the room. The unlocked level is read when the buttons are set up, so later
 * changes do not reach buttons already standing.
 */
#include "menus/chapters.h"

#include <algorithm>
#include <cmath>

#include "core/labels.h"
#include "core/replays.h"
#include "core/rooms.h"
#include "menus/watch.h"

namespace kestrava {

namespace {

// clang-format off
constexpr Chapter kChapters[] = {
    // button  open picture  level list    levels
    {"oCh1", sPorte,   "rChapter1",  1,  5},
    {"oCh2", sHogsmea, "rChapter2",  6, 10},
    {"oCh3", sPuddle,  "rChapter3", 11, 15},
    {"oCh4", sGodri,   "rChapter4", 16, 19},
    {"oCh5", sFalmou,  "rChapter5", 20, 24},
};
// clang-format on

constexpr int kLevels = 24;
// The digit of a level button: its place in its chapter.
constexpr engine::SpriteRef kDigits[] = {sNumber1, sNumber2, sNumber3, sNumber4, sNumber5};
constexpr double kTitleAbove = 250;  // the title over the first chapter button's rest place

}  // namespace

std::span<const Chapter> chapters() { return kChapters; }

// Returns the matching row counted from 1: level 12 lies in 11..15, the third row, so 3. Levels 0
// and 25 match no row and give 0.
int chapterOf(int level) {
    for (std::size_t i = 0; i < std::size(kChapters); ++i)
        if (level >= kChapters[i].firstLevel && level <= kChapters[i].lastLevel) return static_cast<int>(i) + 1;
    return 0;
}

// The 0 from chapterOf must be caught before c - 1 is used as an index. Level 18 is in chapter 4,
// which starts at 16, so its place is 18 - 16 + 1 = 3.
int placeInChapter(int level) {
    const int c = chapterOf(level);
    return c == 0 ? 0 : level - kChapters[static_cast<std::size_t>(c - 1)].firstLevel + 1;
}

std::string_view levelButtonRoom(int level) {
    if (level == 1) return kControlsRoom;
    // Keeps level - 1 within 0..23 for the lookup below. Other numbers give an empty name, which a
    // level button's timer takes as nowhere to go.
    if (level < 1 || level > kLevels) return {};
    return levelRooms()[static_cast<std::size_t>(level - 1)].room;
}

// Chapter 2 starts at level 6, so a levelUnlocked of 6 opens it and 5 does not.
bool chapterOpen(const Chapter& c, double levelUnlocked) { return levelUnlocked > c.firstLevel - 1; }

// ---- the chapter column -------------------------------------------------------------------------

void oChapterController::onCreate() {
    visible = true;
    page = 0;
    score_x = 0;
    // The place off the screen is provisional: onStep moves each button into the column.
    for (const auto& c : kChapters) world().create(c.button, -500, -500);
}

void oChapterController::onPressAnywhere() { my = world().touchY(); }

// score_x is a vertical offset here, despite its name. The column follows the finger from the
// page's rest place: on page -1, with the finger 80 above where it went down, it is -600 - 80 =
// -680.
void oChapterController::onHoldAnywhere() {
    score_x = std::clamp(page * kHeight + (world().touchY() - my), -10000.0, 10000.0);
}

// A finger moving up gives a negative dy and leads to the next chapter. A drag of 100 or less
// leaves the page as it is, and onStep lets the column glide back.
void oChapterController::onReleaseAnywhere() {
    const double dy = world().touchY() - my;
    if (std::abs(dy) > kSwipeMin) turnPage(dy < 0 ? -1 : 1);
}

// Pages count down from 0, so kLastPage is the lower bound of the clamp.
void oChapterController::turnPage(int step) { page = std::clamp(page + step, kLastPage, 0); }

void oChapterController::onStep() {
    // The desktop's arrow keys turn the pages too, one a frame while held, and like a swipe they stop
    // at the first and the last chapter.
    const auto os = world().device().os();
    if (os == engine::OsKind::Desktop || os == engine::OsKind::Browser) {
        if (world().keyHeld(engine::Key::Right)) turnPage(-1);
        if (world().keyHeld(engine::Key::Left)) turnPage(1);
    }
    const double rest = page * kHeight;
    // Covers a fifth of the remaining way per step: from 0 towards -600 it reaches -120, then
    // -216.
    if (score_x != rest) score_x += (rest - score_x) / 5;
    int k = 0;
    for (const auto& c : kChapters) {
        if (engine::Instance* button = world().first(engine::Kinds::registry().find(c.button))) {
            button->x = world().roomWidth() / 2;
            // At rest on page -k the scroll cancels kHeight * k, which leaves button k at y = 600.
            // For the third button on page -2 that is -1200 + 1200 + 300 + 300.
            button->y = score_x + kHeight * k + kCorrection + kCorrection;
        }
        ++k;
    }
}

void oChapterController::onDraw(engine::Draw& d) {
    // The title shares the buttons' scroll, so it moves away with the first chapter.
    if (const auto title = labelSprite(world(), g().USelectWorld); title != engine::kNoSprite)
        d.sprite(title, 0, world().roomWidth() / 2, score_x + kTitleAbove);
}

void oChapterController::describe(nlohmann::json& out) const {
    out["page"] = page;
    out["score_x"] = score_x;
    out["my"] = my;
}

// ---- chapter buttons ----------------------------------------------------------------------------

void ChapterButton::declare(engine::Declare<ChapterButton>& d) { d.sprite(sChapter); }

void ChapterButton::onCreate() {
    imageSpeed = 0;
    // The kind name picks the row, since one class stands behind all five names. A name without a
    // row leaves chapter_ null, which the timer and onDraw check for.
    for (const auto& c : kChapters)
        if (c.button == kindName()) chapter_ = &c;
    // Chapter 1 is exempt, so it is open whatever levelUnlocked holds.
    locked = chapter_ && chapter_->firstLevel > 1 && !chapterOpen(*chapter_, g().levelUnlocked) ? 1 : 0;
}

// Keeps the place of the button, not of the finger: the controller moves the column during a
// swipe, so the button's shift tells how far it went.
void ChapterButton::onPress() {
    pressed = 1;
    tempx = x;
    tempy = y;
}

void ChapterButton::onRelease() {
    pressed = 0;
    audio().play(sndUIButton);
    // Pressed at y 600, a button released at 575 was tapped, and one released at 560 was swiped
    // and starts no timer.
    if (std::abs(tempy - y) < kTapMoves) timer[0] = 1;
}

void ChapterButton::onTimer(int n) {
    // The lock takes effect here, so a closed chapter still shows the press and clicks but leads
    // nowhere.
    if (n == 0 && chapter_ && locked == 0) world().goTo(std::string(chapter_->room));
}

void ChapterButton::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (!chapter_) return;
    if (const auto picture = spriteOf(locked ? sChLock : chapter_->picture); picture != engine::kNoSprite)
        d.sprite(picture, 0, x, y);
    if (pressed)
        if (const auto press = spriteOf(sChapterPress); press != engine::kNoSprite) d.sprite(press, 0, x, y + kCaptionBelow);
    if (const auto caption = labelSprite(world(), g().UChapterPlay); caption != engine::kNoSprite)
        d.sprite(caption, 0, x, y + kCaptionBelow);
}

void ChapterButton::describe(nlohmann::json& out) const {
    out["pressed"] = pressed;
    out["locked"] = locked;
    out["tempx"] = tempx;
    out["tempy"] = tempy;
}

// ---- level buttons ------------------------------------------------------------------------------

void oLevelSelect::declare(engine::Declare<oLevelSelect>& d) {
    d.sprite(sLevelSelect);
    d.depth(kDepth);
}

bool oLevelSelect::setProperty(std::string_view name, const engine::PropertyValue& value) {
    if (name != "level") return false;
    const double* n = std::get_if<double>(&value);
    // Whole numbers from 1 to 24 pass. The floor test also turns away NaN, which slips through
    // both range comparisons.
    if (!n || *n < 1 || *n > kLevels || *n != std::floor(*n)) return false;
    level = static_cast<int>(*n);
    return true;
}

void oLevelSelect::onCreate() {
    imageSpeed = 0;
    imageIndex = 0;
}

// Relies on setProperty having given `level` before, since level - 1 serves as an index below.
void oLevelSelect::onRoomStart() {
    if (level != 1) create<oLevelLocked>(x, y);
    if (g().levelUnlocked < level) {
        destroy();
        return;
    }
    // For level 1 this is the controls screen, while the kept run below is looked up under the
    // level's own room.
    roomToGo = levelButtonRoom(level);
    // A level with a kept run has its watch button at the corner.
    const std::string_view room = levelRooms()[static_cast<std::size_t>(level - 1)].room;
    if (hasReplay(world(), room)) {
        auto& watch = create<oWatchButton>(x + oWatchButton::kCornerX, y + oWatchButton::kCornerY);
        watch.room = std::string(room);
    }
    if (const int place = placeInChapter(level); place >= 1 && place <= 5)
        textToDraw = spriteOf(kDigits[static_cast<std::size_t>(place - 1)]);
    imageIndex = 0;
    imageSpeed = 0;
}

// The watch button stands on the level button's corner: a touch there is the watch button's alone.
bool oLevelSelect::touchOnWatchButton() const {
    bool on = false;
    // Asks the watch buttons of the whole room, not just the one this level button made.
    world().forEach<oWatchButton>([&](oWatchButton& b) {
        if (b.shape().contains(world().touchX(), world().touchY())) on = true;
    });
    return on;
}

void oLevelSelect::onPress() {
    // The focus ring presses without a finger on the glass.
    pressedByFinger_ = world().touchHeld();
    pressedOnWatch_ = pressedByFinger_ && touchOnWatchButton();
    if (!pressedOnWatch_) imageIndex = 1;
}

void oLevelSelect::onRelease() {
    // A finger let go on the watch button is the watch button's, wherever it went down.
    const bool watchesInstead = pressedOnWatch_ || (pressedByFinger_ && touchOnWatchButton());
    // Cleared only after watchesInstead has been worked out from them, so that the next press
    // starts afresh.
    pressedOnWatch_ = pressedByFinger_ = false;
    if (watchesInstead) {
        imageIndex = 0;
        return;
    }
    imageIndex = 0;
    audio().play(sndUIButton);
    timer[0] = kDelay;
}

void oLevelSelect::onTimer(int n) {
    if (n == 0 && !roomToGo.empty()) world().goTo(std::string(roomToGo));
}

void oLevelSelect::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (textToDraw != engine::kNoSprite) d.sprite(textToDraw, 0, x, y);
}

void oLevelSelect::describe(nlohmann::json& out) const {
    out["level"] = level;
    out["roomToGo"] = std::string(roomToGo);
}

void oLevelLocked::declare(engine::Declare<oLevelLocked>& d) { d.sprite(sLevelSelect); }

void oLevelLocked::onCreate() {
    imageSpeed = 0;
    // A further frame of the level button's own picture, whose frames 0 and 1 are its normal and
    // pressed looks.
    imageIndex = kLockedFrame;
}

void oLevelLocked::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto lock = spriteOf(sLevelLocked); lock != engine::kNoSprite) d.sprite(lock, 0, x, y);
}

// ---- the controls screen ------------------------------------------------------------------------

void oSelectController::onCreate() {
    visible = false;
    timer[0] = kShowFor;
}

void oSelectController::onTimer(int n) {
    if (n == 0) world().goTo("rLevel11");
}

void oSelectController::onPressAnywhere() { world().goTo("rLevel11"); }

// The confirm key is the keyboard's and gamepad's first touch.
void oSelectController::onKeyPress(engine::Key key) {
    if (key == engine::Key::Confirm) onPressAnywhere();
}

void registerChapterKinds() {
    engine::kindOf<oChapterController>();
    auto& kinds = engine::Kinds::registry();
    // The shared kind comes first because its id is the base of the five named ones. Their names
    // come from kChapters, so creation by name and the row lookup in ChapterButton::onCreate
    // agree.
    const engine::KindId base = engine::kindOf<ChapterButton>();
    for (const auto& c : kChapters)
        kinds.addMember(std::string(c.button), base, [] { return std::make_unique<ChapterButton>(); }, true);
    engine::kindOf<oLevelSelect>();
    engine::kindOf<oLevelLocked>();
    engine::kindOf<oSelectController>();
}

}  // namespace kestrava
