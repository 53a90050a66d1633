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

    static void declare(engine::Declare<oHealth>& d);
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    // The width of the filled part at the ship's health now.
    [[nodiscard]] double filledWidth() const;
};

// The candy count rides under the health bar.
class oCandyBar : public GameObject {
    KIND(oCandyBar, GameObject)
public:
    static constexpr double kBelowHealthX = 192, kBelowHealthY = 128;
    static constexpr double kCountX = -15, kCountY = -30;  // the count's place from the bar's own
    static constexpr const char* kFont = "font3Candy";

    static void declare(engine::Declare<oCandyBar>& d);
    void onCreate() override;
    void onEndStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
};

}  // namespace kestrava
