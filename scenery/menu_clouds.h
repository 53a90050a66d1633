// The clouds that cross the main menu. Rightward clouds keep to three depths (slow ones small and
// low, fast ones large and high); the fixed ones cross for ever, a new random one starts every ten
// seconds and leaves at the right; leftward ones pass faster and each sends the next on its way.
#pragma once

#include "core/object.h"

namespace kestrava {

struct MenuCloudDepth {
    double speed, scale, y;
};
// The rightward depths by speed 1, 2, 3.
[[nodiscard]] const MenuCloudDepth& menuCloudDepth(int speed);

class MenuCloud : public GameObject {
public:
    static constexpr double kDepth = 500;  // over the menu's background, under its buttons
    static constexpr double kRightEdge = 1652, kLeftEdge = -500;
    double scale = 1;
    void describe(nlohmann::json& out) const override { out["scale"] = scale; }

protected:
    // Takes a depth row: its speed to the right, its scale and its height.
    void takeDepth(int speed, double drawScale);
};

// A rightward cloud of random picture and depth that leaves at the right edge.
class oMenuCloud : public MenuCloud {
    KIND(oMenuCloud, GameObject)
public:
    static void declare(engine::Declare<oMenuCloud>& d);
    void onCreate() override;
    void onStep() override;
};

// The fixed rightward clouds: picture N at depth N, drawn at twice the depth's scale, back to the
// left edge whenever they pass the right one.
class FixedMenuCloud : public MenuCloud {
public:
    void onCreate() override;
    void onStep() override;

protected:
    [[nodiscard]] virtual int number() const = 0;
};

#define KESTRAVA_FIXED_CLOUD(Name, N)                                \
    class Name : public FixedMenuCloud {                             \
        KIND(Name, GameObject)                                       \
    public:                                                          \
        static void declare(engine::Declare<Name>& d);               \
                                                                     \
    protected:                                                       \
        [[nodiscard]] int number() const override { return N; }     \
    };
KESTRAVA_FIXED_CLOUD(oMenuCloud1, 1)
KESTRAVA_FIXED_CLOUD(oMenuCloud2, 2)
KESTRAVA_FIXED_CLOUD(oMenuCloud3, 3)
#undef KESTRAVA_FIXED_CLOUD

// A leftward cloud: a random picture, 4 or 6 px a frame, at one of two heights. Past the left edge
// it starts the next one at the right edge and leaves.
class oMenuClouds : public MenuCloud {
    KIND(oMenuClouds, GameObject)
public:
    static void declare(engine::Declare<oMenuClouds>& d);
    void onCreate() override;
    void onStep() override;
};

// Starts a random rightward cloud at once and then every 600 frames.
class oMenuCloudCreator : public GameObject {
    KIND(oMenuCloudCreator, GameObject)
public:
    void onCreate() override;
    void onTimer(int n) override;

    static constexpr int kEvery = 600;
    static constexpr double kStartX = -500, kStartY = 560;
};

void registerMenuClouds();

}  // namespace kestrava
