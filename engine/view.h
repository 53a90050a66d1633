// The view (the part of the room the display shows) and the input as the room sees it: the touch
// in display and room pixels, the keys held, and the delivery of a frame's input to the instances.
#pragma once

#include <array>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/instances.h"

namespace engine {

struct View {
    double x = 0, y = 0, w = 960, h = 1440;
    double portX = 0, portY = 0, portW = 480, portH = 720;
    double angle = 0;  // degrees the view is turned, counterclockwise
    bool visible = true;

    [[nodiscard]] Vec2 displayToRoom(double dx, double dy) const;
    [[nodiscard]] Vec2 roomToDisplay(double rx, double ry) const;
};

// What is held as a room begins: the touch and where it is on the display, the keys, the focus.
struct HeldInput {
    bool touch = false;
    Vec2 display{-1e9, -1e9};
    std::array<bool, kKeyCount> keys{};
    bool focused = true;
};

class InputState {
public:
    [[nodiscard]] bool touchHeld() const { return touchHeld_; }
    [[nodiscard]] Vec2 touchRoom() const { return touchRoom_; }  // room pixels
    [[nodiscard]] Vec2 touchDisplay() const { return touchDisplay_; }
    [[nodiscard]] bool keyHeld(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    [[nodiscard]] bool focused() const { return focused_; }
    [[nodiscard]] HeldInput held() const { return {touchHeld_, touchDisplay_, keys_, focused_}; }
    // Holds what a replay's level began with; the room's view places the touch in the room.
    void hold(const HeldInput& h) {
        touchHeld_ = h.touch;
        touchDisplay_ = h.display;
        keys_ = h.keys;
        focused_ = h.focused;
    }

    // Places the touch in the room again after the view changed (a new room).
    void followView(const View& view) { touchRoom_ = view.displayToRoom(touchDisplay_.x, touchDisplay_.y); }
    // The frame's input, in order, to the instances: presses, releases, holds and leaves to the ones
    // under the touch that want it, the back key and the focus to all.
    void deliver(const std::vector<InputEvent>& input, const View& view, InstanceStore& instances);

private:
    bool touchHeld_ = false;
    Vec2 touchDisplay_{-1e9, -1e9}, touchRoom_{-1e9, -1e9};
    std::array<bool, kKeyCount> keys_{};
    bool focused_ = true;
};

}  // namespace engine
