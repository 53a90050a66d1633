/*
 * Moves clouds across the menu in both directions. Rightward clouds take speed, scale and height
 * together from one depth row, then either leave past the right edge or wrap round to the left
 * one. A creator keeps adding random ones by rewinding its timer, while each leftward cloud
 * creates its own replacement before it goes.
 */
#include "scenery/menu_clouds.h"

#include <algorithm>
#include <array>

namespace kestrava {

namespace {

// clang-format off
constexpr MenuCloudDepth kDepths[] = {
    // speed scale  y
    {1,     0.3,  890},
    {2,     0.5,  560},
    {3,     0.7,  230},
};
// clang-format on

constexpr std::array<engine::SpriteRef, 3> kPictures = {sCloud1, sCloud2, sCloud3};

}  // namespace

// Speeds out of range take the nearest row: 0 gives the first, 9 the third.
const MenuCloudDepth& menuCloudDepth(int speed) { return kDepths[static_cast<std::size_t>(std::clamp(speed, 1, 3) - 1)]; }

void MenuCloud::takeDepth(int speed, double drawScale) {
    const auto& row = menuCloudDepth(speed);
    scale = row.scale;
    y = row.y;
    // Only the drawn size is multiplied: oMenuCloud3 draws at 2 * 0.7 = 1.4, while `scale` stays
    // 0.7.
    imageXscale = imageYscale = drawScale * row.scale;
    setHspeed(row.speed);
    depth = kDepth;
}

void oMenuCloud::declare(engine::Declare<oMenuCloud>& d) { d.sprite(sCloud1); }

void oMenuCloud::onCreate() {
    sprite = spriteOf(random().choose(std::span<const engine::SpriteRef>(kPictures)));
    takeDepth(static_cast<int>(random().range(1, 3)), 1);
}

void oMenuCloud::onStep() {
    if (x > kRightEdge) destroy();
}

void FixedMenuCloud::onCreate() {
    // number() must be 1 to 3, since this index is not clamped as the depth lookup is.
    sprite = spriteOf(kPictures[static_cast<std::size_t>(number() - 1)]);
    takeDepth(number(), 2);
}

void FixedMenuCloud::onStep() {
    if (x > kRightEdge) x = kLeftEdge;
}

void oMenuCloud1::declare(engine::Declare<oMenuCloud1>& d) { d.sprite(sCloud1); }
void oMenuCloud2::declare(engine::Declare<oMenuCloud2>& d) { d.sprite(sCloud2); }
void oMenuCloud3::declare(engine::Declare<oMenuCloud3>& d) { d.sprite(sCloud3); }

void oMenuClouds::declare(engine::Declare<oMenuClouds>& d) { d.sprite(sCloud1); }

void oMenuClouds::onCreate() {
    sprite = spriteOf(random().choose(std::span<const engine::SpriteRef>(kPictures)));
    setHspeed(-random().choose({4.0, 6.0}));
    y = random().choose({312.0, 560.0});
    depth = kDepth;
}

void oMenuClouds::onStep() {
    if (x < kLeftEdge) {
        // The 560 does not last: the new cloud's onCreate picks 312 or 560 afresh.
        create<oMenuClouds>(kRightEdge, 560);
        destroy();
    }
}

void oMenuCloudCreator::onCreate() {
    visible = false;
    timer[0] = 1;
}

void oMenuCloudCreator::onTimer(int n) {
    if (n != 0) return;
    create<oMenuCloud>(kStartX, kStartY);
    timer[0] = kEvery;
}

void registerMenuClouds() {
    engine::kindOf<oMenuCloud>();
    engine::kindOf<oMenuCloud1>();
    engine::kindOf<oMenuCloud2>();
    engine::kindOf<oMenuCloud3>();
    engine::kindOf<oMenuClouds>();
    engine::kindOf<oMenuCloudCreator>();
}

}  // namespace kestrava
