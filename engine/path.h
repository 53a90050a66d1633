// Paths that instances follow, relative to the point where they start. A path is a list of points,
// straight or smoothed, open or closed; it is walked by arc length at a speed in pixels per frame.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/json_reader.h"
#include "engine/named_table.h"

namespace engine {

using PathId = int;
constexpr PathId kNoPath = -1;

class Path {
public:
    Path() = default;
    Path(std::vector<Vec2> points, bool smooth, bool closed);

    [[nodiscard]] double length() const {
        sample();
        return cumulative_.empty() ? 0 : cumulative_.back();
    }
    // Point at a distance along the path (clamped to its ends), and the direction of travel there.
    [[nodiscard]] Vec2 pointAt(double distance) const;
    [[nodiscard]] double directionAt(double distance) const;
    [[nodiscard]] Vec2 start() const {
        sample();
        return samples_.empty() ? Vec2{} : samples_.front();
    }
    [[nodiscard]] Vec2 end() const {
        sample();
        return samples_.empty() ? Vec2{} : samples_.back();
    }
    [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
    [[nodiscard]] bool smooth() const { return smooth_; }
    [[nodiscard]] bool closed() const { return closed_; }

private:
    [[nodiscard]] std::size_t segmentAt(double distance) const;
    // Works out the polyline the first time it is asked for: the game has some 800 paths and a
    // level follows a few dozen of them. Paths are followed by the world's one thread.
    void sample() const {
        if (!sampled_) sampleNow();
    }
    void sampleNow() const;

    std::vector<Vec2> points_;
    bool smooth_ = false, closed_ = false;
    mutable bool sampled_ = false;
    mutable std::vector<Vec2> samples_;       // the polyline actually walked
    mutable std::vector<double> cumulative_;  // arc length at each sample
};

class PathLibrary {
public:
    // Reads data/paths.json (documented in data/README.md). Throws naming the file and the path.
    void load(const std::string& file);
    // load() in two halves, for a caller with other work meanwhile. read() parses the file and
    // names every path in it (find() answers after it); walk() reads the points of one of `parts`
    // pieces of the paths (part 0 to parts - 1) and works out their polylines, throwing the first
    // fault of its piece. The pieces may run on several threads at once, while find() is asked but
    // nothing is added; the reading is kept until they are done.
    struct Reading {
        std::string file;
        JsonDocument doc;
        std::vector<const JsonMember*> rows;  // by name
        std::vector<PathId> ids;              // the path each row names
    };
    [[nodiscard]] Reading read(const std::string& file);
    void walk(const Reading& reading, std::size_t part, std::size_t parts);
    PathId add(const std::string& name, Path path) { return paths_.add(name, std::move(path)); }
    [[nodiscard]] PathId find(std::string_view name) const { return paths_.find(name); }
    [[nodiscard]] PathId find(int number) const { return find(std::to_string(number)); }
    [[nodiscard]] const Path& get(PathId id) const { return paths_.get(id); }
    [[nodiscard]] bool valid(PathId id) const { return paths_.valid(id); }
    [[nodiscard]] const std::string& name(PathId id) const { return paths_.name(id); }
    [[nodiscard]] std::size_t size() const { return paths_.size(); }

private:
    NamedTable<Path> paths_;
};

}  // namespace engine
