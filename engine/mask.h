// Collision shapes in room space and the tests between them.
#pragma once

#include "engine/geometry.h"
#include "engine/sprite.h"

namespace engine {

struct Shape {
    MaskShape kind = MaskShape::None;
    double cx = 0, cy = 0;  // centre
    double hx = 0, hy = 0;  // half extents along the shape's own axes
    double angle = 0;       // degrees, counterclockwise

    [[nodiscard]] bool empty() const { return kind == MaskShape::None || hx <= 0 || hy <= 0; }
    [[nodiscard]] Rect bounds() const;
    [[nodiscard]] bool contains(double px, double py) const;
};

// A picture's mask scaled and turned about the picture's origin: all of its placement but where.
// Placed at (x, y), it gives what placeMask gives there, to the last bit; an instance that only moves
// keeps its form and places it again.
struct MaskForm {
    MaskShape kind = MaskShape::None;
    double dx = 0, dy = 0;  // the shape's centre from the picture's origin
    double hx = 0, hy = 0;  // half extents along the shape's own axes
    double angle = 0;
    double ex = 0, ey = 0;  // half extents of the shape's bounds

    // The shape at (x, y), its bounds into `bounds`.
    Shape at(double x, double y, Rect& bounds) const {
        if (kind == MaskShape::None) {
            bounds = Rect{};
            return Shape{};
        }
        const Shape s{kind, x + dx, y + dy, hx, hy, angle};
        bounds = {s.cx - ex, s.cy - ey, s.cx + ex, s.cy + ey};
        return s;
    }
};
MaskForm formMask(const SpriteInfo& s, double xscale, double yscale, double angle);

// The mask of a picture placed at (x, y) with the given scale and drawing angle.
Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle);
// The same, with the shape's bounds into `bounds` (shape.bounds(), the turn worked out once).
Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle, Rect* bounds);

bool overlaps(const Shape& a, const Shape& b);

}  // namespace engine
