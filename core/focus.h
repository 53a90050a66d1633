// The keyboard's and gamepad's way through the screens: a focus ring on one of the buttons in view,
// moved by up and down (the arrow keys, W and S, the stick), pressed by the confirm key (Enter, Space,
// the A button) as if tapped. The ring shows once a key is used and goes at the next touch, so the
// mouse and the finger see the screens as they always were. While the ship can be steered, the keys
// fly it and the ring keeps out of the way.
#pragma once

#include "engine/world.h"

namespace kestrava {

class MenuFocus {
public:
    void input(engine::World& w, const engine::InputEvent& ev);
    void draw(engine::World& w, engine::Draw& d) const;

    // The button the ring is on, when it shows (tests).
    [[nodiscard]] engine::Instance* focused(engine::World& w) const;

private:
    engine::Handle on_;
    bool shown_ = false;
};

// The buttons the ring may rest on, in reading order (top to bottom, then left to right).
std::vector<engine::Instance*> focusCandidates(engine::World& w);

// Gives the world its focus ring.
void installMenuFocus(engine::World& w);

}  // namespace kestrava
