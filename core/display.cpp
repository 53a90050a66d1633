/*
 * Turns the device's display size into the view each room opens with. The size passes through
 * fitView for the view's extent, then roomViewFor places that extent in the room, and
 * fitViewsToDisplay stores the result in the world for room after room. Nothing is cached, so a
 * changed display needs another call.
 */
#include "core/display.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/rooms.h"

namespace kestrava {

// Any place outside 2 to 4 gets the first height, so an odd number still opens somewhere.
double StartHeights::forPosition(int position) const {
    switch (position) {
        case 2: return posL2;
        case 3: return posL3;
        case 4: return posL4;
        default: return posL1;
    }
}

DisplaySize displaySize(const engine::Device& device) {
    const auto os = device.os();
    if (os == engine::OsKind::Desktop || os == engine::OsKind::Browser)
        return {kDesktopDisplayWidth, kDesktopDisplayHeight};
    // A device that reports no usable size is treated as the base shape rather than dividing by 0.
    if (device.displayWidth() <= 0 || device.displayHeight() <= 0) return {kDesktopDisplayWidth, kDesktopDisplayHeight};
    return {device.displayWidth(), device.displayHeight()};
}

// The width must not be zero. A 1200 x 1600 display has shape 1.33 and gets a 1080 x 1440 view;
// 1080 x 1920 gets 960 x 1707.
FittedView fitView(DisplaySize display) {
    const double shape = static_cast<double>(display.height) / display.width;
    if (shape < kBaseShape) return {std::round(kBaseViewHeight / shape), kBaseViewHeight, false};
    if (shape > kBaseShape) return {kBaseViewWidth, std::round(kBaseViewWidth * shape), true};
    return {kBaseViewWidth, kBaseViewHeight, true};
}

engine::ViewSetup roomViewFor(const std::string& room, DisplaySize display, const StartHeights& heights) {
    const FittedView fit = fitView(display);
    engine::ViewSetup v;
    v.w = fit.width;
    v.h = fit.height;
    v.x = kRoomWidth / 2 - fit.width / 2;
    // The start height acts as the bottom of a menu-high slice, and the view is centred in that
    // slice: 10384 with a 1440-high view gives y = 10384 - 1728 + 864 - 720 = 8800.
    if (const LevelRoom* level = levelRoom(room))
        v.y = heights.forPosition(level->position) - kMenuRoomHeight + kMenuRoomHeight / 2 - fit.height / 2;
    else
        v.y = kMenuRoomHeight / 2 - fit.height / 2;
    v.angle = 0;
    v.visible = true;
    v.portX = 0;
    v.portY = 0;
    v.portW = display.width;
    v.portH = display.height;
    return v;
}

void fitViewsToDisplay(engine::World& w, const StartHeights& heights, const std::vector<std::string>& extraRooms) {
    const DisplaySize display = displaySize(w.device());
    auto fit = [&](const std::string& room) {
        if (room != "rStart") w.setRoomView(room, roomViewFor(room, display, heights));
    };
    const auto& order = w.roomOrder();
    for (const auto& room : order) fit(room);
    for (const auto& room : extraRooms) {
        if (std::find(order.begin(), order.end(), room) != order.end()) continue;
        fit(room);
        // A room outside the room order that is as tall as a level (a designer's test room) opens at
        // its bottom, the way a level does.
        const double height = w.room(room).height;
        // This replaces the centred view that fit() has just stored.
        if (!levelRoom(room) && height > kMenuRoomHeight) {
            engine::ViewSetup v = roomViewFor(room, display, heights);
            v.y = height - kMenuRoomHeight / 2 - v.h / 2;
            w.setRoomView(room, v);
        }
    }
    // The flag is only cleared here; on other displays it keeps its value.
    if (!fitView(display).canMove) w.state<Globals>().viewCanMove = 0;
}

}  // namespace kestrava
