/*
 * Turns lists of points into polylines that can be walked by arc length, and loads named paths
 * from JSON. The polyline and its running lengths are built at the first question that needs them,
 * then kept. A position is found by searching the running lengths for its segment and
 * interpolating inside it. Loading first registers the names with empty paths, then fills those
 * slots piece by piece, so read must come before walk.
 */
#include "engine/path.h"

#include <algorithm>
#include <stdexcept>

#include "engine/json_reader.h"

namespace engine {

namespace {
Vec2 mid(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The start point a is left out because the caller's samples already end there. For a = (5, 0), c
// = (10, 0), b = (10, 5), the middle sample is (8.75, 1.25), cutting inside the corner.
void addQuadratic(std::vector<Vec2>& out, Vec2 a, Vec2 c, Vec2 b) {
    constexpr int steps = 16;  // the samples a path reserves a corner
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
}
}  // namespace

Path::Path(std::vector<Vec2> points, bool smooth, bool closed)
    : points_(std::move(points)), smooth_(smooth), closed_(closed) {}

void Path::sampleNow() const {
    sampled_ = true;
    const auto& p = points_;
    if (p.empty()) return;
    constexpr std::size_t kSteps = 16;  // addQuadratic's samples a corner
    if (!smooth_ || p.size() < 3) samples_.reserve(p.size() + 1);
    else if (!closed_) samples_.reserve(3 + kSteps * (p.size() - 2));
    else samples_.reserve(1 + kSteps * p.size());
    // Smoothing needs a corner, so fewer than three points stay straight. Closing repeats the
    // first point: two points 10 apart make a walk of 20, out and back.
    if (!smooth_ || p.size() < 3) {
        samples_ = p;
        if (closed_ && p.size() > 1) samples_.push_back(p.front());
    } else if (!closed_) {
        // A smoothed open path runs through its first and last points and rounds every corner
        // between them.
        samples_.push_back(p.front());
        samples_.push_back(mid(p[0], p[1]));
        for (std::size_t i = 1; i + 1 < p.size(); ++i) addQuadratic(samples_, mid(p[i - 1], p[i]), p[i], mid(p[i], p[i + 1]));
        samples_.push_back(p.back());
    } else {
        const std::size_t n = p.size();
        samples_.push_back(mid(p[n - 1], p[0]));
        // The curves join at edge midpoints, and the last one ends at the midpoint sampled first,
        // which closes the loop without an extra point.
        for (std::size_t i = 0; i < n; ++i) addQuadratic(samples_, mid(p[(i + n - 1) % n], p[i]), p[i], mid(p[i], p[(i + 1) % n]));
    }
    cumulative_.reserve(samples_.size());
    double total = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (i > 0) total += pointDistance(samples_[i - 1].x, samples_[i - 1].y, samples_[i].x, samples_[i].y);
        cumulative_.push_back(total);
    }
}

std::size_t Path::segmentAt(double distance) const {
    // Finds the first sample beyond the distance. With lengths {0, 10, 25}, 10 gives segment 2, so
    // a corner belongs to the segment leaving it, and 25 is pulled back from 3 to 2. Callers must
    // have at least two samples, or i - 1 would underflow.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    auto i = static_cast<std::size_t>(it - cumulative_.begin());
    if (i == 0) i = 1;
    if (i >= samples_.size()) i = samples_.size() - 1;
    return i;  // the segment from sample i-1 to sample i
}

Vec2 Path::pointAt(double distance) const {
    sample();
    if (samples_.size() < 2) return start();
    distance = std::clamp(distance, 0.0, length());
    const std::size_t i = segmentAt(distance);
    const double seg = cumulative_[i] - cumulative_[i - 1];
    // A segment of no length would divide by zero, so its start is used.
    const double t = seg > 0 ? (distance - cumulative_[i - 1]) / seg : 0;
    return {samples_[i - 1].x + (samples_[i].x - samples_[i - 1].x) * t,
            samples_[i - 1].y + (samples_[i].y - samples_[i - 1].y) * t};
}

double Path::directionAt(double distance) const {
    sample();
    if (samples_.size() < 2) return 0;
    distance = std::clamp(distance, 0.0, length());
    std::size_t i = segmentAt(distance);
    // Skip zero-length segments so the direction stays meaningful.
    while (i + 1 < samples_.size() && cumulative_[i] == cumulative_[i - 1]) ++i;
    return pointDirection(samples_[i - 1].x, samples_[i - 1].y, samples_[i].x, samples_[i].y);
}

void PathLibrary::load(const std::string& file) { walk(read(file), 0, 1); }

PathLibrary::Reading PathLibrary::read(const std::string& file) {
    Reading r{file, JsonDocument::readFile(file), {}, {}};
    const JsonValue* paths = r.doc.root().find("paths");
    if (!paths || !paths->isObject()) throw std::runtime_error(file + ": has no \"paths\" object");
    // By name, as a table keyed by name holds them: the numbers the paths get do not hang on the
    // order the file lists them in.
    r.rows = paths->membersByKey();
    r.ids.reserve(r.rows.size());
    // Adding the names here means walk assigns to existing slots and never grows the table, which
    // lets pieces run side by side. A name already in the library keeps its id but loses its old
    // path.
    for (const JsonMember* m : r.rows) r.ids.push_back(add(std::string(m->key), Path()));
    return r;
}

void PathLibrary::walk(const Reading& reading, std::size_t part, std::size_t parts) {
    const std::size_t n = reading.rows.size();
    // Integer division gives pieces that meet without gap or overlap: 10 rows in 4 parts split at
    // 0, 2, 5, 7 and 10. With more parts than rows, some are empty.
    for (std::size_t k = part * n / parts; k < (part + 1) * n / parts; ++k) {
        const JsonMember& m = *reading.rows[k];
        try {
            const JsonValue& points = m.value.at("points");
            if (!points.isArray()) throw std::runtime_error("\"points\" is not a list");
            std::vector<Vec2> pts;
            pts.reserve(points.items().size());
            for (const auto& p : points.items()) pts.push_back({p.at(0).number(), p.at(1).number()});
            if (pts.size() < 2) throw std::runtime_error("needs at least two points");
            paths_.get(reading.ids[k]) = Path(std::move(pts), m.value.booleanOr("smooth", false), m.value.booleanOr("closed", false));
        } catch (const std::exception& e) {
            // Rows filled before the fault stay filled; the faulty one and those after it in this
            // piece keep the empty path from read.
            throw std::runtime_error(reading.file + ": path \"" + std::string(m.key) + "\": " + e.what());
        }
    }
}

}  // namespace engine
