// Pausing a level: the pause button in the view's top-right corner, and the pause box that slides
// in from the right over a darkened screen, freezes the level and shows its name and best score.
// The ship stays awake while paused (its shots fly on beneath the darkening) but is hidden and
// cannot be dragged, and its bullet pickup does not run out while the player is away.
#pragma once

#include "core/object.h"

namespace kestrava {

class oPause : public GameObject {
    KIND(oPause, GameObject)
public:
    enum Frame : int { kNormal = 0, kPressed = 1 };

    static void declare(engine::Declare<oPause>& d);
    void onCreate() override { imageSpeed = 0; }
    void onPress() override { imageIndex = kPressed; }
    void onLeave() override { imageIndex = kNormal; }
    void onRelease() override { pauseLevel(); }
    void onBackKey() override;
    void onKeyPress(engine::Key key) override;
    // A player who switches away finds the level paused, as the pause button would leave it.
    void onFocusLost() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }

    // What a release on the button does: opens the pause box.
    void pauseLevel();
};

class oPauseBox : public GameObject {
    KIND(oPauseBox, GameObject)
public:
    static constexpr double kSlideSpeed = 80;
    // The box starts this far right of its resting place, 13 moves of 80 px.
    static constexpr double kSlideIn = 1040;
    // Half the box's size: at rest it stands in the middle of the view.
    static constexpr double kHalfWidth = 436, kHalfHeight = 493;

    double tempAlarm = 0;  // the ship's bullet-pickup timer when the pause began

    static void declare(engine::Declare<oPauseBox>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDestroy() override;
    void onKeyPress(engine::Key key) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The ship's fall and control before the pause, for a ship that the finish is flying out.
    [[nodiscard]] bool shipWasLeaving() const { return shipLeaving_; }
    [[nodiscard]] double shipSpeedBefore() const { return shipVspeed_; }

private:
    engine::Handle close_, levels_, play_, restart_;
    bool shipLeaving_ = false;
    double shipVspeed_ = 0;
};

// The level takes up again where it stood: the pause box, its darkening and its buttons go, and
// the view scrolls again at the normal speed.
void resumeLevel(engine::World& w);

// The window lost focus: a running level that is not paused yet pauses as if the pause
// button had been released. Anything else (menus, a level that has ended, a pause already open)
// is left as it is.
void pauseOnFocusLoss(engine::World& w);

}  // namespace kestrava
