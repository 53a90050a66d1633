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

// The mask of a picture placed at (x, y) with the given scale and drawing angle.
Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle);
// The same, with the shape's bounds into `bounds` (shape.bounds(), the turn worked out once).
Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle, Rect* bounds);

bool overlaps(const Shape& a, const Shape& b);

}  // namespace engine
