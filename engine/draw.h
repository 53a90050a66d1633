// What a frame draws, as a list of plain commands in room pixels (or display pixels for the screen
// overlay). The front ends render the list; tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

using Colour = std::uint32_t;  // 0xRRGGBB
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

enum class Blend { Normal, Add, Subtract };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// How a picture is drawn beyond its place and frame; name only what differs from the plain picture:
// `d.sprite(s, 0, x, y, {.xscale = 2, .angle = 30})`.
struct SpriteLook {
    double xscale = 1, yscale = 1;  // a negative scale mirrors the picture about its origin
    double angle = 0;               // degrees anticlockwise, about the origin
    Colour tint = kWhite;           // multiplies the picture's colours
    double alpha = 1;               // the picture's opacity, in place of the drawing state's
};

// A rectangle of one frame, in frame pixels from its top-left corner.
struct FramePart {
    double left = 0, top = 0, width = 0, height = 0;
};

// How a part of a picture is drawn: its top-left corner sits at the place, never turned.
struct PartLook {
    double xscale = 1, yscale = 1;
    Colour tint = kWhite;
    double alpha = 1;
};

struct DrawCommand {
    enum class Type { Background, Sprite, SpritePart, Rect, Line, Circle, Text };
    Type type = Type::Sprite;
    bool screen = false;        // true: display pixels of the screen overlay, not room pixels
    SpriteId sprite = kNoSprite;
    int frame = 0;
    double x = 0, y = 0;        // sprite position, rectangle/line start, circle centre, text anchor
    double x2 = 0, y2 = 0;      // rectangle/line end; circle radius in x2
    double xscale = 1, yscale = 1, angle = 0;
    double partLeft = 0, partTop = 0, partWidth = 0, partHeight = 0;  // SpritePart, in frame pixels
    bool tileX = false, tileY = false;  // Background
    bool outline = false;       // Rect, Circle
    double width = 0;           // Line: its thickness in room pixels; 0 is the thinnest the screen shows
    Colour colour = kWhite;     // tint of pictures; colour of shapes and text
    double alpha = 1;
    Blend blend = Blend::Normal;
    std::string font;           // Text
    std::string text;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    long long owner = 0;        // serial of the instance that drew it (0: the room itself)
};

struct DrawList {
    double viewX = 0, viewY = 0, viewW = 960, viewH = 1440, viewAngle = 0;
    double portW = 480, portH = 720;
    Colour clearColour = kBlack;
    std::vector<DrawCommand> commands;

    void clear() { commands.clear(); }
};

// The drawing state that an instance's drawing changes. The world puts it back to its defaults
// (black, the default font, full opacity, normal blending) after every drawing step.
class Draw {
public:
    explicit Draw(DrawList& list, std::string defaultFont = "") : list_(list), defaultFont_(std::move(defaultFont)) { reset(); }

    void reset() {
        colour_ = kBlack;
        alpha_ = 1;
        blend_ = Blend::Normal;
        font_ = defaultFont_;
        halign_ = HAlign::Left;
        valign_ = VAlign::Top;
    }
    void setColour(Colour c) { colour_ = c; }
    void setAlpha(double a) { alpha_ = a; }
    void setBlend(Blend b) { blend_ = b; }
    void setFont(std::string f) { font_ = std::move(f); }
    void setAlign(HAlign h, VAlign v) { halign_ = h; valign_ = v; }
    [[nodiscard]] Colour colour() const { return colour_; }
    [[nodiscard]] double alpha() const { return alpha_; }

    void setOwner(long long serial) { owner_ = serial; }
    void setScreen(bool screen) { screen_ = screen; }

    // A frame of a picture with its origin at (x, y), drawn with the current blending; its tint and
    // opacity are its look's, not the drawing state's.
    void sprite(SpriteId s, int frame, double x, double y, const SpriteLook& look = {});
    // Part of a frame, its top-left corner at (x, y): a strip of a picture stretched over an edge.
    void spritePart(SpriteId s, int frame, const FramePart& part, double x, double y, const PartLook& look = {});
    void rect(double x1, double y1, double x2, double y2, bool outline = false);
    // A straight line; `width` in room pixels, 0 for a hairline of one screen pixel.
    void line(double x1, double y1, double x2, double y2, double width = 0);
    void circle(double x, double y, double r, bool outline = false);
    void text(double x, double y, std::string s, double scale = 1, double angle = 0);
    void background(SpriteId s, double x, double y, bool tileX, bool tileY, double alpha = 1);

    DrawList& list() { return list_; }

private:
    DrawCommand& push(DrawCommand::Type t);

    DrawList& list_;
    std::string defaultFont_;
    Colour colour_ = kBlack;
    double alpha_ = 1;
    Blend blend_ = Blend::Normal;
    std::string font_;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    long long owner_ = 0;
    bool screen_ = false;
};

}  // namespace engine
