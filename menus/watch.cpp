/*
 * Plays a level's replay from the list, or explains over the list why it cannot. The button asks
 * watchReplay and turns two of its answers into a notice, which rests the list and makes its close
 * button. Closing destroys the notice, and its onDestroy removes the button and wakes the list.
 */
#include "menus/watch.h"

#include <array>

#include "core/replays.h"
#include "menus/chapters.h"
#include "menus/practice.h"

namespace kestrava {

namespace {

constexpr double kNoticeScale = 0.55;  // the practice box's panel, shorter

}  // namespace

void restTheList(engine::World& w, bool rest) {
    // A new button on the list must be added here, or it stays active under an open box. No count
    // is kept: one call with false wakes all six kinds.
    const std::array<engine::KindId, 6> kinds{engine::kindOf<oLevelSelect>(),  engine::kindOf<oLevelLocked>(),
                                              engine::kindOf<oPracticeButton>(), engine::kindOf<oButtonBack2>(),
                                              engine::kindOf<oButtonLvlToChap>(), engine::kindOf<oWatchButton>()};
    for (engine::KindId k : kinds) rest ? w.deactivateKind(k) : w.activateKind(k);
}

// ---- the watch button -----------------------------------------------------------------------------

void oWatchButton::declare(engine::Declare<oWatchButton>& d) {
    d.sprite(sWatchButton);
    // One less than the level button's depth, so it shows in front of it.
    d.depth(oLevelSelect::kDepth - 1);
}

void oWatchButton::act() {
    const ReplayProblem problem = watchReplay(world(), room);
    // Only these two answers lead to a notice; any other ends the press without one.
    if (problem != ReplayProblem::OtherVersion && problem != ReplayProblem::Damaged) return;
    if (exists<oReplayNotice>()) return;
    auto& notice = create<oReplayNotice>(world().roomWidth() / 2, view().y + view().h / 2);
    notice.message = problem == ReplayProblem::OtherVersion ? Word::ReplayOtherVersion : Word::ReplayDamaged;
}

void oWatchButton::describe(nlohmann::json& out) const { out["room"] = room; }

// ---- the notice -----------------------------------------------------------------------------------

void oReplayNotice::declare(engine::Declare<oReplayNotice>& d) {
    d.sprite(sPracticeBox);
    d.depth(-100);
}

void oReplayNotice::onCreate() {
    imageYscale = kNoticeScale;
    restTheList(world(), true);
    // 440 * 0.55 is 242, so the button stands 172 above the centre. Only the height is scaled, so
    // the practice box's kCloseX still fits.
    create<oNoticeClose>(x + oPracticeBox::kCloseX, y - 440 * kNoticeScale + 70);
}

void oReplayNotice::onDestroy() {
    // Takes every close button without asking whose it is, which relies on act allowing one notice
    // at a time.
    world().forEach<oNoticeClose>([&](oNoticeClose& c) { world().destroy(c); });
    restTheList(world(), false);
}

void oReplayNotice::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto words = wordSprite(world(), message); words != engine::kNoSprite) d.sprite(words, 0, x, y + 20);
}

void oReplayNotice::describe(nlohmann::json& out) const { out["message"] = static_cast<int>(message); }

void oNoticeClose::declare(engine::Declare<oNoticeClose>& d) {
    d.sprite(sButtonClose);
    d.depth(-110);
}

void oNoticeClose::act() {
    if (auto* notice = first<oReplayNotice>()) world().destroy(*notice);
}

void registerWatchKinds() {
    engine::kindOf<oWatchButton>();
    engine::kindOf<oReplayNotice>();
    engine::kindOf<oNoticeClose>();
}

}  // namespace kestrava
