// The focus ring as a test finds it on the screen: its four corners as drawn, and the button it
// stands around.
#pragma once

#include <vector>

#include "core/assets.h"
#include "engine/draw.h"
#include "engine/world.h"

namespace gametest {

// The ring's corners as drawn: the top-left one first.
inline std::vector<engine::DrawCommand> focusRing(engine::World& world) {
    engine::DrawList list;
    world.draw(list);
    std::vector<engine::DrawCommand> out;
    const engine::SpriteId corner = world.sprite(kestrava::ids::sFocusCorner);
    for (const auto& c : list.commands)
        if (c.type == engine::DrawCommand::Type::Sprite && c.sprite == corner) out.push_back(c);
    return out;
}

// The button the ring stands around, or null.
inline engine::Instance* ringedButton(engine::World& world) {
    const auto corners = focusRing(world);
    if (corners.size() != 4) return nullptr;
    engine::Instance* found = nullptr;
    world.eachActive([&](engine::Instance& i) {
        const engine::Rect r = i.shape().bounds();
        if (i.focusable() && r.left == corners[0].x && r.top == corners[0].y) found = &i;
    });
    return found;
}

}  // namespace gametest
