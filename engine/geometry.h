// Degrees, counterclockwise, 0 = right, 90 = up, with y growing downward, as the game's rules count them.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
    double x = 0, y = 0;
};

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= left && px < right && py >= top && py < bottom;
    }
    [[nodiscard]] bool overlaps(const Rect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

inline double degToRad(double d) { return d * std::numbers::pi / 180.0; }
inline double radToDeg(double r) { return r * 180.0 / std::numbers::pi; }

// An angle within one turn either way is its own remainder. Beyond, what is left after the whole
// turns, exactly as fmod gives it: the turns are counted by a division, a count one too many (the
// quotient rounded up onto a whole number) is given back, and every step of it is exact, so the
// result is fmod's to the last bit without fmod's long division.
inline double turnRemainder(double deg) {
    if (deg > -360.0 && deg < 360.0) return deg;
    const double a = std::abs(deg);
    if (!(a < 0x1p52)) return std::fmod(deg, 360.0);  // past the whole numbers' exact range, or not a number
    double r = a - std::floor(a / 360.0) * 360.0;
    if (r < 0) r += 360.0;
    return deg < 0 ? -r : r;
}
// Sine and cosine that are exact on the four axes, so that a shot fired at 90 degrees has no
// sideways drift at all.
inline double dcos(double deg) {
    double m = turnRemainder(deg);
    if (m < 0) m += 360.0;
    if (m == 0) return 1;
    if (m == 90 || m == 270) return 0;
    if (m == 180) return -1;
    return std::cos(degToRad(m));
}
inline double dsin(double deg) {
    double m = turnRemainder(deg);
    if (m < 0) m += 360.0;
    if (m == 0 || m == 180) return 0;
    if (m == 90) return 1;
    if (m == 270) return -1;
    return std::sin(degToRad(m));
}

// Both at once, from one remainder: each exactly what dcos and dsin give.
inline void dcosSin(double deg, double& c, double& s) {
    double m = turnRemainder(deg);
    if (m < 0) m += 360.0;
    if (m == 0) {
        c = 1;
        s = 0;
    } else if (m == 90) {
        c = 0;
        s = 1;
    } else if (m == 180) {
        c = -1;
        s = 0;
    } else if (m == 270) {
        c = 0;
        s = -1;
    } else {
        const double r = degToRad(m);
        c = std::cos(r);
        s = std::sin(r);
    }
}

// x and y components of a step of `len` in direction `dir` (y down, so "up" is negative).
inline double lengthdirX(double len, double dir) { return len * dcos(dir); }
inline double lengthdirY(double len, double dir) { return -len * dsin(dir); }

// Direction from one point to another, in [0, 360).
inline double pointDirection(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y1 - y2;
    if (dx == 0 && dy == 0) return 0;
    double d = radToDeg(std::atan2(dy, dx));
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d;
}

inline double pointDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// Signed smallest difference from angle a to angle b, in (-180, 180].
inline double angleDifference(double b, double a) {
    double d = turnRemainder(b - a);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace engine
