// The level list's way to the replays: a small watch button at the corner of every open level that
// has a kept run. A replay that cannot be played (another version's, or a damaged file) is not
// started: a notice over the list says why, until its close button (or the back key) takes it away.
#pragma once

#include <string>

#include "core/labels.h"
#include "menus/buttons.h"

namespace kestrava {

class oWatchButton : public MenuButton {
    KIND(oWatchButton, GameObject)
public:
    static void declare(engine::Declare<oWatchButton>& d);
    void describe(nlohmann::json& out) const override;

    // From the level button's own place.
    static constexpr double kCornerX = 95, kCornerY = 95;

    std::string room;  // the level room whose replay it plays

protected:
    void act() override;
};

class oReplayNotice : public GameObject {
    KIND(oReplayNotice, GameObject)
public:
    static void declare(engine::Declare<oReplayNotice>& d);
    void onCreate() override;
    void onDestroy() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    Word message = Word::ReplayDamaged;
};

class oNoticeClose : public MenuButton {
    KIND(oNoticeClose, GameObject)
public:
    static void declare(engine::Declare<oNoticeClose>& d);

protected:
    [[nodiscard]] bool answersBackKey() const override { return true; }
    void act() override;
};

// The buttons of the level list that rest while a box or a notice is over it.
void restTheList(engine::World& w, bool rest);

void registerWatchKinds();

}  // namespace kestrava
