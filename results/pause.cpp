#include "results/pause.h"

#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/links.h"
#include "core/shared_kinds.h"
#include "results/boxes.h"
#include "results/buttons.h"

namespace kestrava {

namespace {

// Where the pause box carries its buttons and draws its words, from its top-left corner.
struct Offset {
    double x, y;
};
constexpr Offset kClose{788, 391}, kLevels{214, 791}, kPlay{434, 791}, kRestart{655, 791};
constexpr Offset kTitle{440, 416}, kLevelLabel{344, 513}, kBestLabel{373, 610};
constexpr Offset kLevelName{495, 490}, kBest{490, 570};
constexpr double kDarkenAt = 10;

// After a pause the level always goes on at the normal scroll, the ground a little slower.
constexpr double kResumeScroll = 6, kResumeGround = -1;

double restingLeft(const engine::View& v) { return v.x + v.w / 2 - oPauseBox::kHalfWidth; }

}  // namespace

// ---- the pause button -----------------------------------------------------------------------------

void oPause::declare(engine::Declare<oPause>& d) { d.sprite(sPause); }

void oPause::pauseLevel() {
    imageIndex = kNormal;
    const engine::View& v = view();
    view().angle = 0;
    audio().play(sndUIButton);
    create<oPauseBox>(restingLeft(v) + oPauseBox::kSlideIn, v.y + v.h / 2 - oPauseBox::kHalfHeight);
}

void oPause::onBackKey() {
    // Only Windows Phone has the hardware back key; it leaves the level for the menu at once.
    if (world().device().os() == engine::OsKind::WinPhone) world().goTo("rMenu");
}

void oPause::onFocusLost() { pauseOnFocusLoss(world()); }

// The pause key (Escape, a gamepad's Start) pauses a running level as the pause button's tap does;
// the box's play button answers it in turn, so the same key takes the level up again.
void oPause::onKeyPress(engine::Key key) {
    if (key == engine::Key::Pause) pauseOnFocusLoss(world());
}

void oPauseBox::onKeyPress(engine::Key key) {
    if (key != engine::Key::Pause) return;
    if (auto* play = world().get(play_)) {
        play->onPress();
        play->onRelease();
    }
}

// ---- the pause box --------------------------------------------------------------------------------

void oPauseBox::declare(engine::Declare<oPauseBox>& d) {
    d.sprite(sPauseBox);
    d.depth(kBoxDepth);
}

void oPauseBox::onCreate() {
    engine::World& w = world();
    Globals& s = g();
    setHspeed(-kSlideSpeed);
    if (!w.backgrounds().empty()) w.background(0).vspeed = 0;
    s.viewMovement = 0;

    if (oPlayer* ship = first<oPlayer>()) {
        // A ship that the finish is already flying out keeps its flight after the pause.
        shipLeaving_ = ship->clampPos > 0 && ship->canDrag != 1;
        shipVspeed_ = ship->vspeed();
        ship->setVspeed(0);
        ship->canDrag = 0;
        ship->dragged = 0;
        ship->visible = false;
        tempAlarm = ship->timer[oPlayer::kPickupEnd];
    }

    w.deactivateAll({}, this);
    s.paused = 1;
    w.activateKind(kindRef<oBG2Control>());
    w.activateKind(kindRef<oFlusher>());
    w.activateKind(engine::kindOf<oPlayer>());

    create<oDarken>(kDarkenAt, kDarkenAt);
    close_ = create<oButtonClose>(x + kClose.x, y + kClose.y).handle();
    levels_ = create<oButtonLevels>(x + kLevels.x, y + kLevels.y).handle();
    play_ = create<oButtonPlay>(x + kPlay.x, y + kPlay.y).handle();
    restart_ = create<oButtonRestart>(x + kRestart.x, y + kRestart.y).handle();
}

void oPauseBox::onStep() {
    // The box starts 1040 px right of its place and stops after 13 moves of 80 px.
    if (x < restingLeft(view()) + kSlideSpeed) setHspeed(0);
    // The ship stays awake while paused: its bullet pickup must not run out, and the end of its
    // entry must not hand the hidden ship back to the finger.
    world().forEach<oPlayer>([&](oPlayer& p) {
        p.timer[oPlayer::kPickupEnd] = static_cast<int>(tempAlarm);
        p.canDrag = 0;
        p.dragged = 0;
    });
}

void oPauseBox::onEndStep() {
    auto carry = [&](engine::Handle h, Offset o) {
        if (engine::Instance* i = world().get(h)) {
            i->x = x + o.x;
            i->y = y + o.y;
        }
    };
    carry(close_, kClose);
    carry(levels_, kLevels);
    carry(play_, kPlay);
    carry(restart_, kRestart);
}

void oPauseBox::onDestroy() { g().paused = 0; }

void oPauseBox::onDrawAfter(engine::Draw& d) {
    const Globals& s = g();
    drawSelf(d);
    auto label = [&](double picture, Offset o) {
        const engine::SpriteId p = labelSprite(world(), picture);
        if (world().sprites().valid(p)) d.sprite(p, 0, x + o.x, y + o.y);
    };
    label(s.UPause, kTitle);
    label(s.ULevel, kLevelLabel);
    label(s.UBestScore, kBestLabel);
    d.setFont("font1");
    d.setColour(engine::kWhite);
    d.text(x + kLevelName.x, y + kLevelName.y, s.levelName, kBoxNumberScale);
    // The stored best of the level, not the score of the run in progress.
    const double level = s.currentLevel;
    const double best = isLevelIndex(level) ? s.bestScore[static_cast<std::size_t>(level)] : 0;
    d.text(x + kBest.x, y + kBest.y, std::to_string(static_cast<long long>(std::llround(best))), kBoxNumberScale);
    d.setColour(engine::kBlack);
    d.setFont("font2");
    drawPressed(d, world(), {close_, levels_, play_, restart_});
}

void oPauseBox::describe(nlohmann::json& out) const { out["tempAlarm"] = tempAlarm; }

// ---- resuming -------------------------------------------------------------------------------------

void resumeLevel(engine::World& w) {
    Globals& s = g(w);
    bool leaving = false;
    double leavingSpeed = 0;
    w.forEach<oPauseBox>([&](oPauseBox& box) {
        leaving = leaving || box.shipWasLeaving();
        leavingSpeed = box.shipSpeedBefore();
    });

    auto destroyAll = [&](engine::KindId k) { w.forEach(k, [](engine::Instance& i) { i.destroy(); }); };
    destroyAll(engine::kindOf<oDarken>());
    destroyAll(engine::kindOf<oPauseBox>());
    destroyAll(engine::kindOf<oButtonClose>());
    destroyAll(engine::kindOf<oButtonLevels>());
    destroyAll(engine::kindOf<oButtonPlay>());
    destroyAll(engine::kindOf<oButtonRestart>());
    s.paused = 0;

    w.activateAll();
    if (!w.backgrounds().empty()) w.background(0).vspeed = kResumeGround;
    s.viewMovement = kResumeScroll;
    w.forEach<oPlayer>([&](oPlayer& p) {
        p.visible = true;
        if (leaving) {
            p.setVspeed(leavingSpeed);
            return;
        }
        p.setVspeed(-kResumeScroll);
        p.canDrag = 1;
    });
}

void pauseOnFocusLoss(engine::World& w) {
    if (w.stateOrNull() == nullptr || g(w).paused == 1 || w.exists<oPauseBox>()) return;
    // The pause button exists and is awake only while a level runs and has not ended.
    if (oPause* button = w.first<oPause>()) button->pauseLevel();
}

KESTRAVA_BIND_KIND(oPause)

}  // namespace kestrava
