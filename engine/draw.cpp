/*
 * Appends one command to the draw list for each drawing call and renders nothing itself. The
 * drawing methods all go through push, which stamps the current state on a new command; they then
 * fill in their own fields, replacing stamped ones where needed. State must therefore be set
 * before the call it should affect, and later changes leave earlier commands alone.
 */
#include "engine/draw.h"

#include <algorithm>

namespace engine {

// The reference points into the command vector, so it holds only until the next push, which may
// move the commands.
DrawCommand& Draw::push(DrawCommand::Type t) {
    auto& c = list_.commands.emplace_back();
    c.type = t;
    c.screen = screen_;
    c.colour = colour_;
    c.alpha = alpha_;
    c.blend = blend_;
    c.owner = owner_;
    return c;
}

void Draw::sprite(SpriteId s, int frame, double x, double y, const SpriteLook& look) {
    auto& c = push(DrawCommand::Type::Sprite);
    c.sprite = s;
    c.frame = frame;
    c.x = x;
    c.y = y;
    c.xscale = look.xscale;
    c.yscale = look.yscale;
    c.angle = look.angle;
    // Tint and opacity replace the stamped ones; blend, owner and the screen flag stay as push set
    // them.
    c.colour = look.tint;
    c.alpha = look.alpha;
}

void Draw::spritePart(SpriteId s, int frame, const FramePart& part, double x, double y, const PartLook& look) {
    auto& c = push(DrawCommand::Type::SpritePart);
    c.sprite = s;
    c.frame = frame;
    c.partLeft = part.left;
    c.partTop = part.top;
    c.partWidth = part.width;
    c.partHeight = part.height;
    c.x = x;
    c.y = y;
    c.xscale = look.xscale;
    c.yscale = look.yscale;
    c.colour = look.tint;
    c.alpha = look.alpha;
}

void Draw::rect(double x1, double y1, double x2, double y2, bool outline) {
    auto& c = push(DrawCommand::Type::Rect);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.outline = outline;
}

void Draw::line(double x1, double y1, double x2, double y2, double width) {
    auto& c = push(DrawCommand::Type::Line);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    // A negative width becomes 0, the hairline.
    c.width = std::max(0.0, width);
}

void Draw::circle(double x, double y, double r, bool outline) {
    auto& c = push(DrawCommand::Type::Circle);
    c.x = x;
    c.y = y;
    c.x2 = r;
    c.outline = outline;
}

void Draw::text(double x, double y, std::string s, double scale, double angle) {
    auto& c = push(DrawCommand::Type::Text);
    c.x = x;
    c.y = y;
    c.text = std::move(s);
    c.font = font_;
    c.halign = halign_;
    c.valign = valign_;
    c.xscale = c.yscale = scale;
    c.angle = angle;
}

void Draw::background(SpriteId s, double x, double y, bool tileX, bool tileY, double alpha) {
    auto& c = push(DrawCommand::Type::Background);
    c.sprite = s;
    c.x = x;
    c.y = y;
    c.tileX = tileX;
    c.tileY = tileY;
    // Without this the picture would take the state's colour, and black after a reset.
    c.colour = kWhite;
    c.alpha = alpha;
}

}  // namespace engine
