#include "tools/levels/levelgen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "core/rules.h"

namespace kestrava::levelgen {

namespace {

// The view opens with its top this far above the room's bottom and climbs 6 pixels a frame.
constexpr double kOpeningViewTop = 864 + kBaseViewHeight / 2;
// Nothing stands in the first 700 pixels above the opening view: the ship is still flying in.
constexpr double kQuietStart = 700;
// Nothing stands near the finish line at the room's top.
constexpr double kContentTop = 1500;
// Where things may stand across the room: the ship is held between 125 and 1027.
constexpr double kLeft = 150, kRight = 1000;
constexpr double kStudSpacing = 1800;

// A small, fully specified generator (splitmix64), so that a recipe gives the same room on every
// compiler and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double a, double b) { return a + (b - a) * real(); }
    bool chance(double p) { return real() < p; }
    std::string pick(const std::map<std::string, double>& weights) {
        double total = 0;
        for (const auto& [k, w] : weights) total += w;
        double r = real() * total;
        for (const auto& [k, w] : weights) {
            if (r < w) return k;
            r -= w;
        }
        return weights.rbegin()->first;
    }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[next() % i]);
    }

private:
    std::uint64_t s_;
};

enum class Category { Turret, Snake, Trap, Flyer };

Category categoryOf(const std::string& object) {
    if (object.starts_with("oShooter")) return Category::Turret;
    if (object.starts_with("oSnake")) return Category::Snake;
    if (object == "oGearCutter" || object == "oSpikeSphere") return Category::Trap;
    return Category::Flyer;
}

// The set pieces and the movers each gathers.
Category categoryOfPiece(const std::string& piece) {
    if (piece == "gauntlet") return Category::Turret;
    if (piece == "snakes") return Category::Snake;
    if (piece == "traps") return Category::Trap;
    return Category::Flyer;  // "eyes" and "swarm"
}

bool knownPiece(const std::string& p) {
    return p == "gauntlet" || p == "snakes" || p == "traps" || p == "eyes" || p == "swarm";
}

// A path for a mover of `category`, made to keep it near where it stands: every one ends where it
// starts, so that gliders and winders that carry on from their end go round the same ground.
PathShape shapeFor(Category category, Rng& rng) {
    const double dir = rng.chance(0.5) ? 1 : -1;
    PathShape s;
    switch (category) {
        case Category::Turret: {
            const double w = std::round(rng.range(200, 360));
            if (rng.chance(0.6)) s.points = {{0, 0}, {dir * w, 0}, {0, 0}};
            else s.points = {{0, 0}, {dir * w, 0}, {dir * w, -150}, {0, -150}, {0, 0}};
            break;
        }
        case Category::Trap: {
            const double w = std::round(rng.range(300, 520));
            if (rng.chance(0.5)) s.points = {{0, 0}, {dir * w, 0}, {0, 0}};
            else {
                s.points = {{0, 0}, {dir * w / 2, -110}, {dir * w, 0}, {dir * w / 2, 110}, {0, 0}};
                s.smooth = true;
            }
            break;
        }
        case Category::Snake: {
            const double w = std::round(rng.range(180, 280)), h = std::round(rng.range(110, 170));
            s.points = {{0, 0},      {w / 2, -h}, {w, 0},      {w / 2, h}, {0, 0},
                        {-w / 2, -h}, {-w, 0},    {-w / 2, h}, {0, 0}};
            s.smooth = true;
            break;
        }
        case Category::Flyer: {
            const double rx = rng.range(110, 220), ry = rng.range(70, 140);
            for (int k = 0; k <= 8; ++k) {
                const double t = (dir > 0 ? std::numbers::pi : 0) + dir * k * std::numbers::pi / 4;
                s.points.emplace_back(std::round(dir * -rx + rx * std::cos(t) + (dir > 0 ? 2 * rx : 0)),
                                      std::round(ry * std::sin(t)));
            }
            s.points.back() = {0, 0};
            s.smooth = true;
            break;
        }
    }
    for (auto& p : s.points) p.first = p.first == 0 ? 0 : p.first;  // no -0 in the file
    return s;
}

// A stream's path: one wide loop that its members spread along as they fly it at their speeds.
PathShape streamShape() {
    PathShape s;
    for (int k = 0; k <= 12; ++k) {
        const double t = std::numbers::pi + k * std::numbers::pi / 6;
        s.points.emplace_back(std::round(300 + 300 * std::cos(t)), std::round(200 * std::sin(t)));
    }
    s.points.back() = {0, 0};
    s.smooth = true;
    return s;
}

// Where across the room an instance may stand so that its path stays inside the room.
double xFor(const PathShape& shape, Rng& rng) {
    double lo = 0, hi = 0;
    for (const auto& [x, y] : shape.points) lo = std::min(lo, x), hi = std::max(hi, x);
    const double from = kLeft - lo, to = kRight - hi;
    return std::round(from < to ? rng.range(from, to) : (kLeft + kRight) / 2);
}

json numberValue(double v) {
    if (v == std::floor(v)) return static_cast<long long>(v);
    return v;
}

struct Mover {
    std::string object;
    int path;
    double speed;
};

// The stretch of the room that a set piece fills, and the breather above it.
struct Band {
    std::string piece;
    double bottom, top, breatherTop;
};

}  // namespace

int Recipe::ownPathMovers() const {
    int n = 0;
    for (const auto& [speed, count] : speeds) n += count;
    return n;
}

Recipe parseRecipe(const std::string& room, const json& j) {
    auto fail = [&](const std::string& what) { throw std::runtime_error("data/levels.json: " + room + ": " + what); };
    Recipe r;
    r.room = room;
    try {
        const json speeds = j.value("speeds", json::object()), streams = j.value("streams", json::array()),
                   pieces = j.value("setPieces", json::array());
        r.seed = j.value("seed", 1ull);
        r.scenery = j.at("scenery").get<std::string>();
        r.length = j.at("length").get<double>();
        auto weights = [&](const char* key, std::map<std::string, double>& out) {
            const json given = j.value(key, json::object());
            for (const auto& [k, v] : given.items()) {
                if (v.get<double>() <= 0) fail(std::string(key) + "." + k + ": a weight must be above 0");
                out[k] = v.get<double>();
            }
        };
        weights("ground", r.ground);
        weights("movers", r.movers);
        weights("traps", r.traps);
        const auto density = j.value("density", json::array({0.5, 1.0}));
        r.densityStart = density.at(0).get<double>();
        r.densityEnd = density.at(1).get<double>();
        for (const auto& p : pieces) {
            r.setPieces.push_back(p.get<std::string>());
            if (!knownPiece(r.setPieces.back())) fail("setPieces: no set piece \"" + r.setPieces.back() + "\"");
        }
        if (j.contains("paths")) {
            r.firstPath = j["paths"].at(0).get<int>();
            r.lastPath = j["paths"].at(1).get<int>();
        }
        for (const auto& [k, v] : speeds.items()) r.speeds[std::stod(k)] = v.get<int>();
        for (const auto& s : streams)
            r.streams.push_back({s.at("path").get<int>(), s.at("object").get<std::string>(),
                                 s.at("speeds").get<std::vector<double>>()});
        r.periods = j.value("periods", std::vector<int>{});
        r.weapons = j.value("weapons", std::vector<std::string>{});
        r.special = j.value("special", std::string{});
        r.gauntlet = j.value("gauntlet", 3);
    } catch (const nlohmann::json::exception& e) {
        fail(e.what());
    }
    if (r.length < 2 * kContentTop + kOpeningViewTop) fail("length: too short for a level");
    if (r.ownPathMovers() > 0 && r.movers.empty()) fail("speeds: movers are needed to fly them");
    if (r.ownPathMovers() > 0 && (r.firstPath <= 0 || r.lastPath < r.firstPath)) fail("paths: a range is needed");
    return r;
}

std::vector<Recipe> loadRecipes(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    json doc;
    try {
        doc = json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    std::vector<Recipe> out;
    for (const auto& [room, recipe] : doc.at("levels").items()) out.push_back(parseRecipe(room, recipe));
    return out;
}

std::map<std::string, std::vector<int>> allocatePaths(const std::vector<Recipe>& recipes, const std::set<int>& reserved) {
    std::set<int> taken = reserved;
    for (const auto& r : recipes) {
        for (const auto& s : r.streams) taken.insert(s.path);
        if (r.ownPathMovers() == 0) continue;
        taken.insert(r.firstPath);
        taken.insert(r.lastPath);
    }
    // Narrow ranges choose first, so that a wide one cannot take what a narrow one needs.
    std::vector<const Recipe*> order;
    for (const auto& r : recipes) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const Recipe* a, const Recipe* b) {
        return a->lastPath - a->firstPath < b->lastPath - b->firstPath;
    });
    std::map<std::string, std::vector<int>> out;
    for (const Recipe* r : order) {
        const int wanted = r->ownPathMovers();
        if (wanted == 0) continue;
        std::set<int> streamPaths;
        for (const auto& s : r->streams) streamPaths.insert(s.path);
        std::vector<int> chosen;
        for (int end : {r->firstPath, r->lastPath})
            if (!streamPaths.contains(end) && std::find(chosen.begin(), chosen.end(), end) == chosen.end())
                chosen.push_back(end);
        std::vector<int> free;
        for (int n = r->firstPath + 1; n < r->lastPath; ++n)
            if (!taken.contains(n)) free.push_back(n);
        const int more = std::min<int>(wanted - static_cast<int>(chosen.size()), static_cast<int>(free.size()));
        for (int i = 0; i < more; ++i) {
            // Spread through the free numbers rather than crowding the bottom of the range.
            const std::size_t at = free.size() * static_cast<std::size_t>(2 * i + 1) / static_cast<std::size_t>(2 * more);
            chosen.push_back(free[at]);
        }
        for (int n : chosen) taken.insert(n);
        std::sort(chosen.begin(), chosen.end());
        if (chosen.empty()) throw std::runtime_error("data/levels.json: " + r->room + ": no free path number in its range");
        out[r->room] = chosen;
    }
    return out;
}

Layout generate(const Recipe& r, const std::vector<int>& pathNumbers) {
    Rng rng(r.seed * 0x2545F4914F6CDD1Dull + 7);
    Layout out;
    auto place = [&](const std::string& object, double x, double y, json props = json::object()) {
        out.contents.push_back({object, std::round(x), std::round(y), std::move(props)});
    };

    const double bottom = r.length - kOpeningViewTop - kQuietStart, top = kContentTop;
    const double span = bottom - top;
    auto progress = [&](double y) { return (bottom - y) / span; };

    // The set pieces, evenly through the level, each followed by a breather.
    const int pieces = static_cast<int>(r.setPieces.size());
    const double band = std::min(1500.0, span / (pieces + 1) * 0.55), breather = band * 0.6;
    std::vector<Band> bands;
    for (int i = 0; i < pieces; ++i) {
        const double centre = bottom - span * (i + 1) / (pieces + 1);
        bands.push_back({r.setPieces[static_cast<std::size_t>(i)], centre + band / 2, centre - band / 2,
                         centre - band / 2 - breather});
    }
    auto inBand = [&](double y) {
        for (const auto& b : bands)
            if (y <= b.bottom + 150 && y >= b.breatherTop) return true;
        return false;
    };

    // The movers: each own-path mover its kind, its path and its speed.
    std::vector<double> speeds;
    for (const auto& [speed, count] : r.speeds) speeds.insert(speeds.end(), static_cast<std::size_t>(count), speed);
    rng.shuffle(speeds);
    std::vector<Mover> movers;
    std::map<int, std::string> pathUser;
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        const int path = pathNumbers.at(i % pathNumbers.size());
        // A path that two movers share is shaped for the first, so the second is of its kind.
        if (!pathUser.contains(path)) pathUser[path] = rng.pick(r.movers);
        movers.push_back({pathUser[path], path, speeds[i]});
    }
    rng.shuffle(movers);
    for (const auto& [path, user] : pathUser) out.paths[path] = shapeFor(categoryOf(user), rng);
    for (const auto& s : r.streams) out.paths[s.path] = streamShape();

    // Half of each kind of mover gathers in the set pieces that want it; the rest are spread out.
    std::map<std::size_t, std::vector<Mover>> inPiece;
    std::vector<Mover> spread;
    {
        std::map<Category, std::vector<std::size_t>> piecesOf;
        for (std::size_t i = 0; i < bands.size(); ++i) piecesOf[categoryOfPiece(bands[i].piece)].push_back(i);
        std::map<Category, int> seen, total;
        for (const auto& m : movers) ++total[categoryOf(m.object)];
        for (const auto& m : movers) {
            const Category c = categoryOf(m.object);
            const int k = seen[c]++;
            const auto& ps = piecesOf[c];
            if (!ps.empty() && k < (total[c] + 1) / 2) inPiece[ps[static_cast<std::size_t>(k) % ps.size()]].push_back(m);
            else spread.push_back(m);
        }
    }
    auto placeMover = [&](const Mover& m, double y) {
        const double x = xFor(out.paths.at(m.path), rng);
        place(m.object, x, y, {{"pName", m.path}, {"pSpeed", numberValue(m.speed)}});
    };

    // Flame pipes burn from the walls; a short period is a stud's.
    std::vector<int> periods = r.periods;
    std::size_t pipeSide = 0;
    // Two pairs of studs in sight at once leave no safe place between their slams and their rests.
    std::vector<double> studs;
    auto studFree = [&](double y) {
        return std::none_of(studs.begin(), studs.end(), [&](double s) { return std::abs(s - y) < kStudSpacing; });
    };
    auto placePeriod = [&](int gap, double y) {
        const bool left = pipeSide++ % 2 == 0;
        if (gap <= 30) {
            while (!studFree(y) && y > top) y -= 100;
            studs.push_back(y);
            place("oStudsL", 192, y, {{"gap", gap}});
        }
        else place(left ? "oPipeL" : "oPipeR", left ? 230 : 922, y, {{"gap", gap}});
    };
    // Pipes burn from the walls and studs slam from the left wall; the rest stand anywhere.
    auto placeTrap = [&](const std::string& object, double y) {
        if (object == "oStudsL") {
            if (!studFree(y)) return;
            studs.push_back(y);
        }
        const double x = object == "oStudsL" ? 192 : object == "oPipeL" ? 230 : object == "oPipeR" ? 922
                                                                                   : rng.range(kLeft, kRight);
        place(object, x, y);
    };
    std::size_t trapPieces = 0;
    for (const auto& b : bands) trapPieces += b.piece == "traps";

    std::map<std::string, double> standingTurrets;
    for (const auto& [k, w] : r.ground)
        if (k.starts_with("oShooter")) standingTurrets[k] = w;
    auto column = [&](double x, double y, int n) {
        for (int i = 0; i < n; ++i) place("oCandy1", x, y - 70 * i);
    };

    std::size_t weapon = 0, trapPiece = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        const double h = b.bottom - b.top;
        // A weapon before the hard stretch, health after it, a large candy where taking it is a risk.
        if (!r.weapons.empty()) place(r.weapons[weapon++ % r.weapons.size()], rng.range(350, 800), b.bottom + 250);
        place("oPickupHealth", rng.range(300, 850), b.top - breather * 0.45);
        column(rng.range(300, 850), b.top - breather * 0.15, 5);
        place(rng.chance(0.5) ? "oCandy2" : "oCandy3", rng.range(350, 800), b.top + h * rng.range(0.3, 0.6));

        if (b.piece == "gauntlet") {
            const auto& kinds = standingTurrets.empty() ? r.ground : standingTurrets;
            for (int k = 0; k < r.gauntlet && !kinds.empty(); ++k)
                place(rng.pick(kinds), k % 2 == 0 ? rng.range(180, 420) : rng.range(730, 970),
                      b.bottom - h * (k + 0.5) / r.gauntlet);
        } else if (b.piece == "traps") {
            // Two traps a corridor, far enough apart that each is met on its own; the pipes and
            // studs of the level's periods share the corridors out, one in each and the rest on
            // their own through the level.
            if (trapPiece < periods.size()) placePeriod(periods[trapPiece], b.bottom - h / 2);
            for (int k = 0; k < 2 && !r.traps.empty(); ++k) placeTrap(rng.pick(r.traps), b.bottom - h * (k * 2 + 1) / 4);
            ++trapPiece;
        } else if (b.piece == "swarm") {
            place("oShake", 576, b.bottom - h / 2);
        }
        const auto& ms = inPiece[i];
        for (std::size_t k = 0; k < ms.size(); ++k)
            placeMover(ms[k], b.bottom - h * (static_cast<double>(k) + 0.5) / static_cast<double>(ms.size()));
    }
    {
        const std::size_t lone = periods.size() - std::min(periods.size(), trapPieces);
        for (std::size_t k = 0; k < lone; ++k) {
            double y = bottom - span * (static_cast<double>(k) + 0.7) / (static_cast<double>(lone) + 0.4);
            while (inBand(y)) y -= 200;
            placePeriod(periods[periods.size() - lone + k], y);
        }
    }

    // Spread movers and the streams through the free stretches, evenly; the streams take their
    // turns among the movers.
    const std::size_t items = spread.size() + r.streams.size();
    std::vector<int> order(items, -1);  // -1: a spread mover, else the stream's index
    for (std::size_t s = 0; s < r.streams.size(); ++s)
        order[(2 * s + 1) * items / (2 * r.streams.size())] = static_cast<int>(s);
    std::vector<double> spots;
    for (double y = bottom; y > top; y -= 40)
        if (!inBand(y)) spots.push_back(y);
    for (std::size_t k = 0; k < items && !spots.empty(); ++k) {
        const double y = spots[(2 * k + 1) * spots.size() / (2 * items)];
        if (order[k] >= 0) {
            const auto& s = r.streams[static_cast<std::size_t>(order[k])];
            const double x = xFor(out.paths.at(s.path), rng);
            for (double speed : s.speeds) place(s.object, x, y, {{"pName", s.path}, {"pSpeed", numberValue(speed)}});
        } else {
            placeMover(spread.back(), y);
            spread.pop_back();
        }
    }

    // Standing enemies, thicker as the level goes on, in the free stretches.
    double y = bottom;
    double lastX = -1000;
    int row = 0;
    while (y > top) {
        const double density = r.densityStart + (r.densityEnd - r.densityStart) * progress(y);
        y -= 1000 / std::max(0.05, density) * rng.range(0.7, 1.3);
        if (y <= top || inBand(y) || r.ground.empty()) continue;
        double x = rng.range(kLeft + 30, kRight - 30);
        if (std::abs(x - lastX) < 200) x = x < 576 ? x + 300 : x - 300;
        place(rng.pick(r.ground), x, y);
        if (rng.chance(0.25 + 0.25 * progress(y))) {
            const double x2 = x < 576 ? rng.range(x + 260, kRight - 30) : rng.range(kLeft + 30, x - 260);
            place(rng.pick(r.ground), x2, y - rng.range(-40, 40));
        }
        lastX = x;
        if (++row % 4 == 0) {
            for (int k = 0; k < 3; ++k) place("oCandy1", 576 + (k - 1) * 90, y - 260);
        }
    }
    // A standing trap here and there between the set pieces.
    if (!r.traps.empty())
        for (double t = bottom - span * 0.12; t > top; t -= span * 0.22)
            if (!inBand(t)) placeTrap(rng.pick(r.traps), t);

    // A level without set pieces still offers its weapons, spread through it.
    if (bands.empty())
        for (std::size_t k = 0; k < r.weapons.size(); ++k)
            place(r.weapons[k], rng.range(350, 800), bottom - span * (static_cast<double>(k) + 1) / (static_cast<double>(r.weapons.size()) + 1.5));

    // The special weapon a little before halfway, its end marker a few screens on.
    if (!r.special.empty()) {
        double at = bottom - span * 0.4;
        while (inBand(at)) at += 120;
        place(r.special, rng.range(350, 800), at);
        place("oSpecialPickupEnd", 576, std::max(top, at - std::min(4300.0, span * 0.25)));
    }

    // In the file from the bottom up, the order the ship meets them.
    std::stable_sort(out.contents.begin(), out.contents.end(),
                     [](const Placement& a, const Placement& b) { return a.y > b.y; });
    return out;
}

bool isSpine(const std::string& o) {
    return o.starts_with("oLevel") || o == "oPlayer" || o == "oCollider" || o == "oCollider2" || o == "oFinish" ||
           o == "oSurfaceResize" || o == "oSurfaceResizeBoss" || o == "oBG2Control" || o == "oFlusher";
}

bool isWeather(const std::string& o) { return o.starts_with("objRain") || o == "objSnow" || o == "objThunder"; }

json roomMap(const json& base, const Layout& layout) {
    json doc = base;
    json* layer = nullptr;
    for (auto& l : doc.at("layers"))
        if (l.value("type", "") == "objectgroup") {
            layer = &l;
            break;
        }
    if (!layer) throw std::runtime_error("the room has no object layer");
    json objects = json::array();
    long long id = 0;
    bool inSpine = true;
    for (const auto& o : layer->at("objects")) {
        inSpine = inSpine && isSpine(o.value("type", ""));
        if (!inSpine) continue;
        objects.push_back(o);
        id = std::max(id, o.at("id").get<long long>());
    }
    // The weather belongs to the scenery, not to the contents: it stays, wherever it stood.
    for (const auto& o : layer->at("objects"))
        if (isWeather(o.value("type", ""))) {
            objects.push_back(o);
            id = std::max(id, o.at("id").get<long long>());
        }
    for (const auto& p : layout.contents) {
        json o = {{"id", ++id},      {"name", ""},   {"type", p.object}, {"x", numberValue(p.x)}, {"y", numberValue(p.y)},
                  {"width", 0},      {"height", 0},  {"rotation", 0},    {"visible", true},        {"point", true}};
        if (!p.properties.empty()) {
            json props = json::array();
            for (const auto& [name, value] : p.properties.items())
                props.push_back({{"name", name}, {"type", value.is_number_integer() ? "int" : "float"}, {"value", value}});
            o["properties"] = props;
        }
        objects.push_back(o);
    }
    (*layer)["objects"] = objects;
    doc["nextobjectid"] = id + 1;
    return doc;
}

namespace {

// JSON on one line with a space after every comma and colon, as paths.json is kept.
std::string oneLine(const json& j) {
    if (j.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + oneLine(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            s += (first ? "" : ", ") + json(k).dump() + ": " + oneLine(v);
            first = false;
        }
        return s + "}";
    }
    return j.dump();
}

}  // namespace

std::string pathsFile(const json& paths, const std::map<int, PathShape>& added, const std::set<int>& dropped) {
    std::map<long long, json> numbered;
    std::vector<std::pair<std::string, json>> named;
    for (const auto& [name, path] : paths.at("paths").items()) {
        const bool number = !name.empty() && std::all_of(name.begin(), name.end(), ::isdigit);
        if (!number) named.emplace_back(name, path);
        else if (!dropped.contains(std::stoi(name)) && !added.contains(std::stoi(name))) numbered[std::stoll(name)] = path;
    }
    for (const auto& [n, shape] : added) {
        json points = json::array();
        for (const auto& [x, y] : shape.points) points.push_back({numberValue(x), numberValue(y)});
        numbered[n] = {{"points", points}, {"smooth", shape.smooth}, {"closed", false}};
    }
    std::vector<std::string> lines;
    for (const auto& [name, path] : named)
        if (name == "pDefault") lines.push_back(json(name).dump() + ": " + oneLine(path));
    for (const auto& [n, path] : numbered) lines.push_back(json(std::to_string(n)).dump() + ": " + oneLine(path));
    for (const auto& [name, path] : named)
        if (name != "pDefault") lines.push_back(json(name).dump() + ": " + oneLine(path));
    std::string out = "{\n  \"paths\": {\n";
    for (std::size_t i = 0; i < lines.size(); ++i) out += "    " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    return out + "  }\n}\n";
}

}  // namespace kestrava::levelgen
