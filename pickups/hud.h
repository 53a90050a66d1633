// The heads-up bars in the top-left corner of the view: the ship's health bar and, under it, the
// count of candies taken in this attempt. Both draw after all ordinary drawing, so nothing of the
// level covers them.
#pragma once

#include "core/object.h"

namespace kestrava {

// The empty bar is its own picture; the filled part is the left share of `sHealthBarFull` that the
// ship's health gives. The level controller makes it and keeps it at the view's corner.
class oHealth : public GameObject {
    KIND(oHealth, GameObject)
public:
    static constexpr double kFullWidth = 268, kFullHeight = 21;
    static constexpr double kFillLeft = 93, kFillTop = 42;  // from the bar's own position

    // Health just lost stays on the bar as a lighter segment for a moment, then drains away.
    static constexpr int kLostHoldFrames = 24;
    static constexpr double kLostDrainPerFrame = 1.5;  // health a frame
    static constexpr double kLostLight = 0.55;          // how much white covers the lost segment

    static void declare(engine::Declare<oHealth>& d);
    void onCreate() override;
    void onEndStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    // The width of the filled part at the ship's health now.
    [[nodiscard]] double filledWidth() const;
    // The width that the filled part and the lighter segment of health just lost cover together.
    [[nodiscard]] double lostWidth() const;

private:
    double lostFrom_ = 0, lastHealth_ = 0;  // the health where the lighter segment ends; the last frame's health
    long long drainAt_ = 0;                  // the frame when it starts to drain
};

// The candy count rides under the health bar.
class oCandyBar : public GameObject {
    KIND(oCandyBar, GameObject)
public:
    static constexpr double kBelowHealthX = 192, kBelowHealthY = 128;
    static constexpr double kCountX = -15, kCountY = -30;  // the count's place from the bar's own
    static constexpr const char* kFont = "font3Candy";
    static constexpr double kTagBelow = 80;  // the PRACTICE or REPLAY tag's place under the bar

    static void declare(engine::Declare<oCandyBar>& d);
    void onCreate() override;
    void onEndStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
};

}  // namespace kestrava
