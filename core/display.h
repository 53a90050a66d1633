// Fitting the views to the display: the logical screen is 960 x 1440 inside rooms 1152 wide. The
// view keeps its height on displays wider than 2:3 (and then never follows the ship sideways) and
// its width on taller ones. Level rooms open at the bottom of the level, every other room centred.
#pragma once

#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/device.h"
#include "engine/room.h"
#include "engine/world.h"

namespace kestrava {

inline constexpr double kBaseShape = 1.5;
inline constexpr int kDesktopDisplayWidth = 480;
inline constexpr int kDesktopDisplayHeight = 720;

// The view start heights of the levels at place 1..4 of their chapter (boss levels count as first).
struct StartHeights {
    double posL1 = 10384, posL2 = 23000, posL3 = 61245, posL4 = 80233;
    [[nodiscard]] double forPosition(int position) const;
};

struct DisplaySize {
    int width, height;
};

// Desktops and browsers count as a 480 x 720 display whatever their real screen; phones and tablets
// give their own.
DisplaySize displaySize(const engine::Device& device);

struct FittedView {
    double width, height;
    bool canMove;  // false on displays wider than 2:3: the view never follows the ship sideways
};
FittedView fitView(DisplaySize display);

// The view a room opens with on that display: level rooms at the bottom of the level (by their place
// in the chapter), every other room centred in a 1728-high room.
engine::ViewSetup roomViewFor(const std::string& room, DisplaySize display, const StartHeights& heights);

// Fits the view of every room in the room order but the start room, and of `extraRooms`, and sets
// `viewCanMove`.
void fitViewsToDisplay(engine::World& w, const StartHeights& heights, const std::vector<std::string>& extraRooms = {});

}  // namespace kestrava
