#include "results/buttons.h"

#include "core/music.h"
#include "core/rooms.h"
#include "results/boxes.h"
#include "results/pause.h"

namespace kestrava {

namespace {

constexpr std::string_view kChapterSelect = "rChapters";
constexpr std::string_view kCredits = "rCredits";

// Leaving a level for a fresh one or for the menus: full health, the normal scroll, no shake.
void resetRun(Globals& s, double scroll) {
    s.playerHealth = 100;
    s.viewMovement = scroll;
    s.shake = 0;
}

// Out of the levels to a menu screen, to the menu's music.
void toMenuScreen(engine::World& w, std::string_view room) {
    w.audio().stopAll();
    playMusic(w, kMenuMusic);
    w.goTo(std::string(room));
}

}  // namespace

void BoxButton::onCreate() {
    imageSpeed = 0;
    imageIndex = kNormal;
}

void BoxButton::onRelease() {
    visible = true;
    // One release is enough: a second tap while the first is on its way would only start it over.
    if (pending()) return;
    audio().play(sndUIButton);
    released();
    timer[kAction] = delay();
}

void drawPressed(engine::Draw& d, const engine::World& w, std::initializer_list<engine::Handle> buttons) {
    for (engine::Handle h : buttons) {
        const engine::Instance* b = w.get(h);
        if (b && !b->visible && w.sprites().valid(b->sprite))
            d.sprite(b->sprite, BoxButton::kPressed, b->x, b->y, {.xscale = b->imageXscale, .yscale = b->imageYscale});
    }
}

void BoxButton::onTimer(int n) {
    if (n == kAction) act();
}

void oButtonLevels::declare(engine::Declare<oButtonLevels>& d) {
    d.sprite(sButtonLevels);
    d.depth(kBoxButtonDepth);
}

void oButtonLevels::released() {
    // The click is cut short by the menu's music.
    audio().stopAll();
    playMusic(world(), kMenuMusic);
}

void oButtonLevels::act() {
    resetRun(g(), 6);
    g().paused = 0;
    world().goTo(std::string(kChapterSelect));
}

void oButtonRestart::declare(engine::Declare<oButtonRestart>& d) {
    d.sprite(sButtonRestart);
    d.depth(kBoxButtonDepth);
}

void oButtonRestart::act() {
    resetRun(g(), g().viewMovementTemp);
    g().paused = 0;
    world().restartRoom();
}

void oButtonNext::declare(engine::Declare<oButtonNext>& d) {
    d.sprite(sButtonNext);
    d.depth(kBoxButtonDepth);
}

std::string roomAfterWin(const engine::World& w) {
    const auto& order = w.roomOrder();
    const int here = w.roomIndex();
    if (here >= 0 && static_cast<std::size_t>(here) + 1 < order.size()) {
        const std::string& next = order[static_cast<std::size_t>(here) + 1];
        // rBoss4 follows the last level in the room order, but no screen leads there: the game's
        // last fight won, the credits roll.
        if (const LevelRoom* level = levelRoom(next); level && level->controller != "oLevelBoss4") {
            // A practice goes on into the next level only where the player could go anyway.
            const auto& s = static_cast<const Globals&>(*w.stateOrNull());
            const int nextLevel = static_cast<int>(level - levelRooms().data()) + 1;
            if (countsForNothing(s) && !openBeforeRun(s, nextLevel)) return std::string(kChapterSelect);
            return next;
        }
        if (levelRoom(next)) return std::string(kCredits);
    }
    return std::string(kChapterSelect);
}

void oButtonNext::act() {
    resetRun(g(), g().viewMovementTemp);
    const std::string next = roomAfterWin(world());
    if (next == kChapterSelect || next == kCredits) {
        g().paused = 0;
        toMenuScreen(world(), next);
        return;
    }
    world().goTo(next);
}

void ResumeButton::act() { resumeLevel(world()); }

void oButtonPlay::declare(engine::Declare<oButtonPlay>& d) {
    d.sprite(sButtonPlay);
    d.depth(kBoxButtonDepth);
}

void oButtonClose::declare(engine::Declare<oButtonClose>& d) {
    d.sprite(sButtonClose);
    d.depth(kBoxButtonDepth);
}

}  // namespace kestrava
