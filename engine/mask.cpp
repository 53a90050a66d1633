#include "engine/mask.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Rotates a vector by `deg` counterclockwise on screen (y down).
Vec2 rotate(Vec2 v, double deg) {
    const double c = dcos(deg), s = dsin(deg);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// A turn by a given angle, its cosine and sine worked out once for every point it turns.
struct Turn {
    double c, s;
    explicit Turn(double deg) : c(dcos(deg)), s(dsin(deg)) {}
    [[nodiscard]] Vec2 operator()(Vec2 v) const { return {v.x * c + v.y * s, -v.x * s + v.y * c}; }
};

std::array<Vec2, 4> corners(const Shape& b) {
    std::array<Vec2, 4> out{Vec2{-b.hx, -b.hy}, Vec2{b.hx, -b.hy}, Vec2{b.hx, b.hy}, Vec2{-b.hx, b.hy}};
    const Turn turn(b.angle);
    for (auto& p : out) {
        p = turn(p);
        p.x += b.cx;
        p.y += b.cy;
    }
    return out;
}

bool boxesOverlap(const Shape& a, const Shape& b) {
    if (a.angle == 0 && b.angle == 0)
        return std::abs(a.cx - b.cx) <= a.hx + b.hx && std::abs(a.cy - b.cy) <= a.hy + b.hy;
    const auto ca = corners(a), cb = corners(b);
    const Vec2 axes[4] = {rotate({1, 0}, a.angle), rotate({0, 1}, a.angle), rotate({1, 0}, b.angle),
                          rotate({0, 1}, b.angle)};
    for (const auto& ax : axes) {
        double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
        for (const auto& p : ca) {
            const double d = p.x * ax.x + p.y * ax.y;
            amin = std::min(amin, d);
            amax = std::max(amax, d);
        }
        for (const auto& p : cb) {
            const double d = p.x * ax.x + p.y * ax.y;
            bmin = std::min(bmin, d);
            bmax = std::max(bmax, d);
        }
        if (amax < bmin || bmax < amin) return false;
    }
    return true;
}

// Maps a room point into the frame in which ellipse `e` (turned back by `back`) is the unit circle.
Vec2 toUnit(const Shape& e, const Turn& back, Vec2 p) {
    Vec2 d = back({p.x - e.cx, p.y - e.cy});
    return {d.x / e.hx, d.y / e.hy};
}

// Does the unit circle at the origin meet the convex polygon?
template <std::size_t N>
bool unitCircleMeetsPolygon(const std::array<Vec2, N>& poly) {
    bool inside = true;
    double sign = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % N];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? -(a.x * ex + a.y * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = a.x + t * ex, qy = a.y + t * ey;
        if (qx * qx + qy * qy <= 1.0) return true;
        const double cross = ex * (-a.y) - ey * (-a.x);
        if (cross != 0) {
            if (sign == 0) sign = cross;
            else if ((cross > 0) != (sign > 0)) inside = false;
        }
    }
    return inside;
}

// The other ellipse is met as a polygon drawn around it, fine enough for the game's sizes: the
// polygon's corners on the unit circle, and how far out they stand.
constexpr std::size_t kRound = 24;
struct RoundCorners {
    std::array<Vec2, kRound> unit{};
    double grow = 1.0 / std::cos(std::numbers::pi / kRound);
    RoundCorners() {
        for (std::size_t i = 0; i < kRound; ++i) {
            const double t = 360.0 * static_cast<double>(i) / kRound;
            unit[i] = {dcos(t), dsin(t)};
        }
    }
};

bool ellipseMeets(const Shape& e, const Shape& other) {
    const Turn back(-e.angle);
    if (other.kind == MaskShape::Box) {
        auto c = corners(other);
        std::array<Vec2, 4> poly{};
        for (std::size_t i = 0; i < 4; ++i) poly[i] = toUnit(e, back, c[i]);
        return unitCircleMeetsPolygon(poly);
    }
    static const RoundCorners round;
    const Turn turn(other.angle);
    std::array<Vec2, kRound> poly{};
    for (std::size_t i = 0; i < kRound; ++i) {
        Vec2 p = turn({other.hx * round.grow * round.unit[i].x, other.hy * round.grow * round.unit[i].y});
        poly[i] = toUnit(e, back, {p.x + other.cx, p.y + other.cy});
    }
    return unitCircleMeetsPolygon(poly);
}

// The half extents of a turned shape's bounds, from the sizes of its turn's cosine and sine.
Vec2 turnedExtents(MaskShape kind, double hx, double hy, double c, double s) {
    if (kind == MaskShape::Ellipse) return {std::sqrt(hx * hx * c * c + hy * hy * s * s), std::sqrt(hx * hx * s * s + hy * hy * c * c)};
    return {hx * c + hy * s, hx * s + hy * c};
}

}  // namespace

Rect Shape::bounds() const {
    if (angle == 0) return {cx - hx, cy - hy, cx + hx, cy + hy};
    const Vec2 e = turnedExtents(kind, hx, hy, std::abs(dcos(angle)), std::abs(dsin(angle)));
    return {cx - e.x, cy - e.y, cx + e.x, cy + e.y};
}

bool Shape::contains(double px, double py) const {
    if (empty()) return false;
    Vec2 d = rotate({px - cx, py - cy}, -angle);
    if (kind == MaskShape::Box) return std::abs(d.x) <= hx && std::abs(d.y) <= hy;
    return (d.x * d.x) / (hx * hx) + (d.y * d.y) / (hy * hy) <= 1.0;
}

Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle) {
    return placeMask(s, x, y, xscale, yscale, angle, nullptr);
}

MaskForm formMask(const SpriteInfo& s, double xscale, double yscale, double angle) {
    MaskForm out;
    out.kind = s.mask;
    if (s.mask == MaskShape::None) return out;
    // Centre of the mask relative to the origin, mirrored and scaled with the instance.
    const double lx = ((s.maskLeft + s.maskRight) / 2 - s.originX) * xscale;
    const double ly = ((s.maskTop + s.maskBottom) / 2 - s.originY) * yscale;
    out.hx = std::abs((s.maskRight - s.maskLeft) / 2 * xscale);
    out.hy = std::abs((s.maskBottom - s.maskTop) / 2 * yscale);
    if (!s.maskRotates || angle == 0) {
        out.dx = lx;
        out.dy = ly;
        out.ex = out.hx;
        out.ey = out.hy;
        return out;
    }
    // Turned: the turn and the bounds share one sine and cosine.
    const double cosine = dcos(angle), sine = dsin(angle);
    out.angle = angle;
    out.dx = lx * cosine + ly * sine;
    out.dy = -lx * sine + ly * cosine;
    const Vec2 e = turnedExtents(out.kind, out.hx, out.hy, std::abs(cosine), std::abs(sine));
    out.ex = e.x;
    out.ey = e.y;
    return out;
}

Shape placeMask(const SpriteInfo& s, double x, double y, double xscale, double yscale, double angle, Rect* bounds) {
    Rect b;
    const Shape out = formMask(s, xscale, yscale, angle).at(x, y, b);
    if (bounds) *bounds = b;
    return out;
}

bool overlaps(const Shape& a, const Shape& b) {
    if (a.empty() || b.empty()) return false;
    if (!a.bounds().overlaps(b.bounds())) return false;
    if (a.kind == MaskShape::Box && b.kind == MaskShape::Box) return boxesOverlap(a, b);
    if (a.kind == MaskShape::Ellipse) return ellipseMeets(a, b);
    return ellipseMeets(b, a);
}

}  // namespace engine
