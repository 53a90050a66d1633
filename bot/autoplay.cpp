#include "bot/autoplay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cmath>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/links.h"
#include "core/shared_kinds.h"

namespace kestrava {

namespace {

// What the ship must keep away from, and how much each matters: a body or a shot costs health, a
// trap costs the run.
std::vector<std::pair<engine::KindId, double>> hazardTable() {
    return {
        {engine::kindOf<oEnemyL1>(), 1},    {engine::kindOf<oShooterBullet>(), 1}, {kindRef<oSnowBall>(), 2},
        {kindRef<oGearCutter>(), 2},        {kindRef<oSpikeSphere>(), 2},          {kindRef<oFireAnimLoop>(), 2},
        {kindRef<oFireAnimLoop2>(), 2},     {kindRef<oStudsL>(), 2},               {kindRef<oStudsR>(), 2},
        {kindRef<BossBody>(), 2},           {kindRef<oBoss3LazerBul>(), 3},
    };
}

// Hazards that strike all at once from standing still: a pipe's flame goes out and lights again in
// the same place, a stud at rest slams across its lane. What one of them has covered stays a hazard,
// of this weight, for as long as it is in reach, lit or not, moving or not, so that the ship keeps out
// of it and crosses it quickly where it must.
std::vector<std::pair<engine::KindId, double>> suddenTable() {
    return {
        {kindRef<oFireAnimLoop>(), 0.5}, {kindRef<oFireAnimLoop2>(), 0.5}, {kindRef<oStudsL>(), 0.5},
        {kindRef<oStudsR>(), 0.5},
    };
}

// What is worth fetching, and how much.
std::vector<std::pair<engine::KindId, double>> prizeTable() {
    return {
        {kindRef<oCandy1>(), 1},            {kindRef<oCandy2>(), 2},               {kindRef<oCandy3>(), 3},
        {kindRef<oStar>(), 1},              {kindRef<oPickupHealth>(), 3},         {kindRef<oPickupBullet1>(), 2},
        {kindRef<oPickupBullet2>(), 2},     {kindRef<oPickupBullet3>(), 2},        {kindRef<oPickupBullet4>(), 2},
        {kindRef<oPickupBullet5>(), 2},     {kindRef<oPickupBullet6>(), 2},        {kindRef<oPickupBullet7>(), 2},
        {kindRef<oPickupBullet8>(), 2},     {kindRef<oPickupBullet9>(), 2},        {kindRef<oPickupCutter>(), 2},
        {kindRef<oPickupFireGun>(), 2},     {kindRef<oPickupLazer>(), 2},
    };
}

// Keeps the kinds that exist, in the table's order.
std::vector<std::pair<engine::KindId, double>> existing(std::vector<std::pair<engine::KindId, double>> table) {
    std::erase_if(table, [](const auto& row) { return row.first == engine::kNoKind; });
    return table;
}

// Moments ahead (frames) at which the way to a place is checked, and how much each counts: what is
// near matters more than what may still change.
constexpr std::array<double, 9> kLookAhead = {1, 2, 4, 7, 11, 16, 22, 29, 37};
double soonness(double t) { return 1.0 / (1.0 + t / 8.0); }

// A hazard within this much of the ship's reach (in units of the two shapes' combined size) is a
// near miss: costly, though far less than a hit.
constexpr double kNearMiss = 1.3;
constexpr double kHitCost = 1000, kNearMissCost = 60;

// Where the ship likes to be: low in the view, where it sees the most coming.
constexpr double kHomeY = 0.78;
constexpr std::array<double, 6> kRows = {0.45, 0.55, 0.65, 0.75, 0.83, 0.9};
constexpr int kColumns = 20;
constexpr std::size_t kMostPlaces = kColumns;  // weighed side by side
constexpr double kLeftLimit = kShipSideMargin, kRightLimit = kRoomWidth - kShipSideMargin, kEdgeLimit = kShipEdgeMargin;

constexpr double kShotReward = 3, kKillWorth = 3, kPrizeReward = 1.5, kPrizeReach = 300;
constexpr double kHomeCost = 0.5, kMoveCost = 0.3, kChangeCost = 0.3;
constexpr double kWallCost = 8, kWallRoom = 300;
constexpr double kBulletSpeed = 25, kMuzzle = 100, kBulletHalfWidth = 12;

// Where the stream from guns at height shipTop meets a body moving at (vx, vy) from (x, y): the column,
// leading it by the time the shots take to reach it.
double leadColumn(double x, double y, double vx, double vy, double shipTop) {
    const double gap = std::max(0.0, shipTop - y);
    const double t = gap / std::max(5.0, kBulletSpeed + vy);
    return x + vx * t;
}

// Where a prize `ahead` above the place, coming down at `speed` and drifting `vx` a frame from
// column x, is met.
double prizeColumn(double x, double vx, double speed, double ahead) {
    const double t = ahead / speed;
    return x + vx * t;
}

// Against a wall: a ship there has half the ways out.
double wallCost(double cx) {
    const double wall = std::max(0.0, 1 - std::min(cx - kLeftLimit, kRightLimit - cx) / kWallRoom);
    return kWallCost * wall * wall;
}

// The grid's columns, and what being against a wall costs in each: the same in every plan.
struct GridColumns {
    std::array<double, kColumns> x, wallCost;
};
const GridColumns& gridColumns() {
    static const GridColumns grid = [] {
        GridColumns g;
        for (std::size_t c = 0; c < g.x.size(); ++c) {
            g.x[c] = std::clamp(kLeftLimit + (kRightLimit - kLeftLimit) * static_cast<int>(c) / (kColumns - 1), kLeftLimit, kRightLimit);
            g.wallCost[c] = wallCost(g.x[c]);
        }
        return g;
    }();
    return grid;
}

// Farther than any column or height.
constexpr double kNowhere = 1e12;

// Hazards this far outside the view cannot reach the ship within the look-ahead.
constexpr double kWindowSide = 300, kWindowAbove = 500, kWindowBelow = 200;

struct Extent {
    double cx, cy, hx, hy;
    bool box;  // a box standing square to the view, which its extent fills to the corners
};
Extent extentOf(const engine::Instance& i, const engine::Shape& s) {
    if (s.empty()) return {i.x, i.y, 0, 0, false};
    const engine::Rect b = i.shapeBounds();  // s is i's shape
    const bool square = s.kind == engine::MaskShape::Box && std::fmod(s.angle, 90) == 0;
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2, (b.bottom - b.top) / 2, square};
}
Extent extentOf(const engine::Instance& i) { return extentOf(i, i.shape()); }

// Whether an instance's extent surely has its centre outside the box from (left, top) to (right,
// bottom), told from its shape without working out the shape's bounds (turned shapes need a sine and
// a cosine): the bounds' centre is the shape's, but for rounding.
bool surelyOutside(const engine::Instance& i, const engine::Shape& s, double left, double right, double top, double bottom) {
    constexpr double kSlack = 1;
    const double x = s.empty() ? i.x : s.cx, y = s.empty() ? i.y : s.cy;
    return x < left - kSlack || x > right + kSlack || y < top - kSlack || y > bottom + kSlack;
}

}  // namespace

Autoplay::Autoplay(engine::World& world, Hand hand, Weighing weighing) : world_(world), hand_(hand), weighing_(weighing) {}

void Autoplay::resolveKinds() {
    ship_ = engine::kindOf<oPlayer>();
    enemyKind_ = engine::kindOf<oEnemyL1>();
    hazardKinds_ = existing(hazardTable());
    suddenKinds_ = existing(suddenTable());
    healthKind_ = kindRef<oPickupHealth>();
    prizeKinds_ = existing(prizeTable());
    powerButtons_ = {kindRef<oPower>(), kindRef<oPowerChange>()};
    resolved_ = true;
}

void Autoplay::sortKinds() {
    // For each kind: the first hazard row it matches (an instance matched by two listed kinds counts
    // once, under the first), every sudden and prize row it matches, and whether it is an enemy. A
    // kind matches a row when the row's kind is the kind itself or one of its forebears.
    auto& kinds = engine::Kinds::registry();
    const std::size_t n = kinds.size();
    auto rowsByKind = [&](const std::vector<std::pair<engine::KindId, double>>& table) {
        assert(table.size() <= 32);  // a row is a bit
        std::vector<std::uint32_t> rows(n, 0);
        for (std::size_t r = 0; r < table.size(); ++r)
            if (table[r].first >= 0 && static_cast<std::size_t>(table[r].first) < n) rows[static_cast<std::size_t>(table[r].first)] |= 1u << r;
        return rows;
    };
    const auto hazardRows = rowsByKind(hazardKinds_), suddenRows = rowsByKind(suddenKinds_), prizeRows = rowsByKind(prizeKinds_);
    roles_.assign(n, {});
    for (std::size_t k = 0; k < n; ++k) {
        Role& role = roles_[k];
        std::uint32_t hazards = 0;
        for (engine::KindId c = static_cast<engine::KindId>(k); c != engine::kNoKind; c = kinds.info(c).parent) {
            const auto u = static_cast<std::size_t>(c);
            hazards |= hazardRows[u];
            role.sudden |= suddenRows[u];
            role.prizes |= prizeRows[u];
            role.enemy |= c == enemyKind_;
        }
        role.hazard = hazards != 0 ? std::countr_zero(hazards) : -1;
        role.any = role.hazard >= 0 || role.sudden != 0 || role.prizes != 0 || role.enemy;
    }
    seenHazards_.assign(hazardKinds_.size(), {});
    seenSudden_.assign(suddenKinds_.size(), {});
    seenPrizes_.assign(prizeKinds_.size(), {});
}

void Autoplay::measureReaches() {
    const engine::SpriteLibrary& sprites = world_.sprites();
    reaches_.resize(sprites.size());
    for (std::size_t m = 0; m < reaches_.size(); ++m) {
        const engine::SpriteInfo& s = sprites.info(static_cast<engine::SpriteId>(m));
        reaches_[m] = {std::abs((s.maskLeft + s.maskRight) / 2 - s.originX), std::abs((s.maskTop + s.maskBottom) / 2 - s.originY)};
    }
    reachesVersion_ = sprites.version();
}

void Autoplay::look(const engine::Rect& window, bool everyEnemy) {
    // One walk over the room, in creation order, sorting what the bot cares about by table row: each
    // row's list then holds its instances in the order a query by its kind gives them. Hazards and
    // prizes surely far outside the window are left out at once.
    if (roles_.size() != engine::Kinds::registry().size()) sortKinds();
    for (auto& rows : {&seenHazards_, &seenSudden_, &seenPrizes_})
        for (auto& list : *rows) list.clear();
    seenEnemies_.clear();
    const engine::SpriteLibrary& sprites = world_.sprites();
    if (reaches_.size() != sprites.size() || reachesVersion_ != sprites.version()) measureReaches();
    world_.eachActive([&](engine::Instance& i) {
        const auto k = static_cast<std::size_t>(i.kind());
        if (k >= roles_.size() || !roles_[k].any) return;
        const Role& role = roles_[k];
        for (std::uint32_t rows = role.sudden; rows != 0; rows &= rows - 1)
            seenSudden_[static_cast<std::size_t>(std::countr_zero(rows))].push_back(&i);
        if (role.enemy && everyEnemy) seenEnemies_.push_back(&i);
        if ((role.hazard < 0 && role.prizes == 0) || surelyFar(i, window)) return;
        if (role.hazard >= 0) seenHazards_[static_cast<std::size_t>(role.hazard)].push_back(&i);
        for (std::uint32_t rows = role.prizes; rows != 0; rows &= rows - 1)
            seenPrizes_[static_cast<std::size_t>(std::countr_zero(rows))].push_back(&i);
    });
}

void Autoplay::gather(const engine::Instance& ship) {
    const engine::View& v = world_.view();
    const double left = v.x - kWindowSide, right = v.x + v.w + kWindowSide;
    const double top = v.y - kWindowAbove, bottom = v.y + v.h + kWindowBelow;
    auto inWindow = [&](const Extent& e) { return e.cx >= left && e.cx <= right && e.cy >= top && e.cy <= bottom; };

    const double gunsTop = ship.y - kMuzzle;
    // The enemies are the hazards of the first row; the view above the guns lies within the hazards'
    // window, so the enemies found in the window are the only ones that can be in it.
    const bool enemiesFirst = !hazardKinds_.empty() && hazardKinds_.front().first == enemyKind_ && gunsTop <= bottom;
    look({left, top, right, bottom}, !enemiesFirst);
    hazards_.clear();
    targets_.clear();
    blockers_.clear();
    prizes_.clear();
    nearEnemies_.clear();
    for (std::size_t k = 0; k < hazardKinds_.size(); ++k) {
        const double weight = hazardKinds_[k].second;
        for (const engine::Instance* p : seenHazards_[k]) {
            const engine::Instance& i = *p;
            const engine::Shape shape = i.shape();
            if (shape.empty() || surelyOutside(i, shape, left, right, top, bottom)) continue;
            const Extent e = extentOf(i, shape);
            if (e.hx <= 0 || !inWindow(e)) continue;
            hazards_.push_back({e.cx, e.cy, i.x - i.xprevious, i.y - i.yprevious, e.hx, e.hy, weight, e.box});
            if (k == 0 && enemiesFirst) nearEnemies_.push_back({&i, hazards_.size() - 1});
        }
    }
    remember(top, bottom);
    for (const Scar& s : scars_) {
        const double hx = (s.right - s.left) / 2, hy = (s.bottom - s.top) / 2;
        if (s.bottom < top || s.top > bottom || s.right < left || s.left > right) continue;
        hazards_.push_back({s.left + hx, s.top + hy, 0, 0, hx, hy, s.weight, true});
    }
    // Enemies in view above the guns are worth lining up under; those that a hit does nothing to only
    // stand in the way of the shots.
    auto sight = [&](const engine::Instance& i, const Extent& e) {
        if (e.hx <= 0 || e.cy < v.y || e.cy > gunsTop || e.cx < v.x || e.cx > v.x + v.w) return;
        const auto& enemy = static_cast<const oEnemyL1&>(i);
        // One at its last breath falls to the next hit: worth going for before the others.
        const double worth = enemy.shooterHealth <= 1 ? kKillWorth : 1;
        const Body b{e.cx, e.cy, i.x - i.xprevious, i.y - i.yprevious, e.hx, e.hy, worth, e.box};
        if (enemy.countsHits()) targets_.push_back(b);
        else blockers_.push_back(b);
    };
    if (enemiesFirst) {
        for (const auto& [i, k] : nearEnemies_) {
            const Body& h = hazards_[k];
            sight(*i, {h.x, h.y, h.hx, h.hy, h.box});
        }
    } else {
        for (const engine::Instance* p : seenEnemies_) {
            const engine::Instance& i = *p;
            if (surelyFar(i, {v.x, v.y, v.x + v.w, gunsTop})) continue;
            const engine::Shape shape = i.shape();
            if (shape.empty() || surelyOutside(i, shape, v.x, v.x + v.w, v.y, gunsTop)) continue;
            sight(i, extentOf(i, shape));
        }
    }
    for (std::size_t k = 0; k < prizeKinds_.size(); ++k) {
        const auto kind = prizeKinds_[k].first;
        const double worth = prizeKinds_[k].second;
        for (const engine::Instance* p : seenPrizes_[k]) {
            const engine::Instance& i = *p;
            const engine::Shape shape = i.shape();
            if (surelyOutside(i, shape, left, right, top, bottom)) continue;
            const Extent e = extentOf(i, shape);
            if (!inWindow(e)) continue;
            // Health is worth little to a ship that has all of it.
            const bool needless = kind == healthKind_ && world_.state<Globals>().playerHealth >= kHealthMax;
            const double w = needless ? 0.2 : worth;
            prizes_.push_back({e.cx, e.cy, i.x - i.xprevious, i.y - i.yprevious, e.hx, e.hy, w, e.box});
        }
    }
}

void Autoplay::remember(double top, double bottom) {
    // A room started anew (or another room) starts with nothing remembered.
    if (world_.roomFrame() < scarsFrame_ || world_.roomName() != scarsRoom_) scars_.clear();
    scarsFrame_ = world_.roomFrame();
    scarsRoom_ = world_.roomName();
    // Forget what has sunk out of reach below.
    std::erase_if(scars_, [&](const Scar& s) { return s.top > bottom; });
    for (std::size_t k = 0; k < suddenKinds_.size(); ++k) {
        const double w = suddenKinds_[k].second;
        for (const engine::Instance* p : seenSudden_[k]) {
            const engine::Instance& i = *p;
            const Extent e = extentOf(i);
            if (e.hx <= 0 || e.cy < top || e.cy > bottom) continue;
            const double l = e.cx - e.hx, r = e.cx + e.hx, t = e.cy - e.hy, b = e.cy + e.hy;
            // The same instance grows its own box; a new one lit where an old one burnt takes it over.
            auto same = std::find_if(scars_.begin(), scars_.end(), [&](const Scar& s) {
                return s.who == i.handle() || (e.cx >= s.left && e.cx <= s.right && e.cy >= s.top && e.cy <= s.bottom &&
                                                i.kind() == s.kind && !world_.get(s.who));
            });
            if (same == scars_.end()) {
                scars_.push_back({i.handle(), i.kind(), l, t, r, b, w});
                continue;
            }
            same->who = i.handle();
            same->left = std::min(same->left, l);
            same->right = std::max(same->right, r);
            same->top = std::min(same->top, t);
            same->bottom = std::max(same->bottom, b);
        }
    }
}

void Autoplay::prepareThreats(const engine::Instance& ship) {
    // Hazards in the view's frame, which climbs `viewMovement` a frame while the ship keeps its place
    // in it; each with the box it can sweep within the look-ahead, grown by the ship's reach.
    const engine::View& v = world_.view();
    const double climb = world_.state<Globals>().viewMovement;
    const Extent se = extentOf(ship);
    const double first = kLookAhead.front(), last = kLookAhead.back();
    threats_.clear();
    for (const Body& h : hazards_) {
        Threat t;
        t.x = h.x;
        t.y = h.y - v.y;
        t.vx = h.vx;
        t.vy = h.vy + climb;
        t.invA = 1 / (se.hx + h.hx);
        t.invB = 1 / (se.hy + h.hy);
        // A box is met at its corners as well as its sides: the ship's own shape is measured from the
        // box's edges instead.
        t.box = h.box;
        t.hx = h.hx;
        t.hy = h.hy;
        t.invShipA = 1 / std::max(se.hx, 1.0);
        t.invShipB = 1 / std::max(se.hy, 1.0);
        t.weight = h.weight;
        const double ra = kNearMiss / t.invA, rb = kNearMiss / t.invB;
        t.left = std::min(t.x + t.vx * first, t.x + t.vx * last) - ra;
        t.right = std::max(t.x + t.vx * first, t.x + t.vx * last) + ra;
        t.top = std::min(t.y + t.vy * first, t.y + t.vy * last) - rb;
        t.bottom = std::max(t.y + t.vy * first, t.y + t.vy * last) + rb;
        threats_.push_back(t);
    }
}

double Autoplay::danger(double sx, double sy, double cx, double cy, double budget) const {
    // Where the ship will be at each moment ahead, flying one hand's step a frame toward the place.
    const double dist = std::hypot(cx - sx, cy - sy);
    std::array<double, kLookAhead.size()> px{}, py{};
    for (std::size_t k = 0; k < kLookAhead.size(); ++k) {
        const double f = dist > 0 ? std::min(1.0, kLookAhead[k] * kHandStep / dist) : 1.0;
        px[k] = sx + (cx - sx) * f;
        py[k] = sy + (cy - sy) * f;
    }
    const double left = std::min(sx, cx), right = std::max(sx, cx), top = std::min(sy, cy), bottom = std::max(sy, cy);
    constexpr double kNear2 = kNearMiss * kNearMiss;
    double cost = 0;
    for (const Threat& h : threats_) {
        if (h.right < left || h.left > right || h.bottom < top || h.top > bottom) continue;
        for (std::size_t k = 0; k < kLookAhead.size(); ++k) {
            const double t = kLookAhead[k];
            const double rx = px[k] - (h.x + h.vx * t), ry = py[k] - (h.y + h.vy * t);
            const double dx = rx * h.invA, dy = ry * h.invB;
            if (std::abs(dx) > kNearMiss || std::abs(dy) > kNearMiss) continue;
            double q = dx * dx + dy * dy;
            if (h.box) {
                const double ex = std::max(0.0, std::abs(rx) - h.hx) * h.invShipA;
                const double ey = std::max(0.0, std::abs(ry) - h.hy) * h.invShipB;
                q = ex * ex + ey * ey;
            }
            if (q < 1) cost += kHitCost * soonness(t) * h.weight;
            else if (q < kNear2) cost += kNearMissCost * soonness(t) * h.weight * (kNear2 - q) / (kNear2 - 1);
        }
        // Already worse than the best place found so far: no need to count further.
        if (cost > budget) return cost;
    }
    return cost;
}

void Autoplay::prepareSights() const {
    const engine::View& v = world_.view();
    const double climb = world_.state<Globals>().viewMovement;
    shotWorth_.clear();
    for (const Body& e : targets_) {
        // The lower an enemy, the sooner it must fall.
        const double urgency = 1 + (e.y - v.y) / v.h;
        shotWorth_.push_back(kShotReward * e.weight * urgency);
    }
    prizeSights_.clear();
    for (const Body& p : prizes_)
        prizeSights_.push_back({p.y - v.y, std::max(1.0, climb + p.vy), p.x, p.vx, p.x + p.vx * 10, kPrizeReward * p.weight});
    sightReady_ = false;
}

void Autoplay::sightFrom(double cy, double shipTop) const {
    // Where the stream from the guns meets a body, leading it by the time the shots take to reach it.
    // Only bodies above the guns can be hit or shield another.
    auto lead = [&](const Body& e) { return Lead{e.y, leadColumn(e.x, e.y, e.vx, e.vy, shipTop), e.hx + kBulletHalfWidth}; };
    targetLeads_.clear();
    aimedWorth_.clear();
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        if (!(targets_[k].y < shipTop)) continue;
        targetLeads_.push_back(lead(targets_[k]));
        aimedWorth_.push_back(shotWorth_[k]);
    }
    blockerLeads_.clear();
    for (const Body& b : blockers_)
        if (b.y < shipTop) blockerLeads_.push_back(lead(b));
    // A prize ahead is met when the view has brought it down to the ship: being in its column then is
    // enough, the collector pulls it in. One beside the ship is simply fetched; one as far below or
    // above as the collector reaches is out of reach in every column.
    prizeLines_.clear();
    for (const PrizeSight& p : prizeSights_) {
        const double ahead = cy - p.rel;
        if (ahead > kPrizeReach) {
            prizeLines_.push_back({prizeColumn(p.x, p.vx, p.speed, ahead), ahead, p.worth, false});
        } else if (std::abs(ahead) < kPrizeReach) {
            prizeLines_.push_back({p.soon, ahead, p.worth, true});
        }
    }
    sightY_ = cy;
    sightReady_ = true;
}

void Autoplay::rewards(const double* cx, std::size_t n, double cy, double shipTop, double* out) const {
    if (!sightReady_ || cy != sightY_) sightFrom(cy, shipTop);
    // The places of one height are weighed side by side, body by body: each column's sums come in
    // the same order as if it were weighed alone.
    assert(n <= kMostPlaces);
    std::array<std::size_t, kMostPlaces> met;
    std::array<double, kMostPlaces> metDx, metY;
    const std::size_t none = targetLeads_.size();
    for (std::size_t c = 0; c < n; ++c) {
        met[c] = none;
        metDx[c] = 1;
        metY[c] = 0;
    }
    // The distance across from column cx to where the stream meets a body, in units of its reach, 1
    // or more for a miss.
    auto across = [](double x, const Lead& l) { return (x - l.x) / l.reach; };
    // The stream stops at the first body it meets, the lowest in its column: only that one is hit, and
    // one that takes the shots for nothing shields everything above it.
    for (std::size_t k = 0; k < targetLeads_.size(); ++k) {
        const Lead& l = targetLeads_[k];
        for (std::size_t c = 0; c < n; ++c) {
            if (met[c] != none && !(l.y > metY[c])) continue;
            const double dx = across(cx[c], l);
            if (std::abs(dx) < 1) {
                met[c] = k;
                metDx[c] = dx;
                metY[c] = l.y;
            }
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        out[c] = 0;
        if (met[c] == none) continue;
        bool shielded = false;
        for (std::size_t k = 0; !shielded && k < blockerLeads_.size(); ++k) {
            const Lead& b = blockerLeads_[k];
            shielded = b.y > metY[c] && std::abs(across(cx[c], b)) < 1;
        }
        if (!shielded) out[c] += aimedWorth_[met[c]] * (1 - metDx[c] * metDx[c]);
    }
    for (const PrizeLine& p : prizeLines_) {
        for (std::size_t c = 0; c < n; ++c) {
            double d;
            if (!p.beside) {
                d = std::abs(cx[c] - p.x);
            } else {
                const double side = cx[c] - p.x;
                // Out of reach either way: the distance is no shorter than either side, nor than the
                // square root of a sum of squares plainly past the reach's (hypot is within an ulp).
                if (std::abs(side) >= kPrizeReach) continue;
                if (side * side + p.ahead * p.ahead >= kPrizeReach * kPrizeReach * (1 + 1e-9)) continue;
                d = std::hypot(side, p.ahead);
            }
            if (d < kPrizeReach) out[c] += p.worth * (1 - d / kPrizeReach);
        }
    }
}

void Autoplay::spanWorth(double cyLo, double cyHi, double sy, double shipTop, WorthSpans& out) const {
    // Each sum of the exact weighing grows or shrinks steadily with the height, rounding included: the
    // columns where the leads and the prizes' lines fall at the two ends bound where they fall between.
    const double topLo = shipTop + (cyLo - sy), topHi = shipTop + (cyHi - sy);
    out.targets.clear();
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        const Body& e = targets_[k];
        if (!(e.y < topHi)) continue;  // below the guns at every one of the heights
        const double a = leadColumn(e.x, e.y, e.vx, e.vy, topLo), b = leadColumn(e.x, e.y, e.vx, e.vy, topHi);
        out.targets.push_back({std::min(a, b), std::max(a, b), e.hx + kBulletHalfWidth, shotWorth_[k]});
    }
    out.prizes.clear();
    for (const PrizeSight& p : prizeSights_) {
        const double aheadLo = cyLo - p.rel, aheadHi = cyHi - p.rel;
        // A line it is never met on lies out of reach of every column.
        PrizeSpan span{p.worth, kNowhere, -kNowhere, p.soon, kNowhere};
        const bool ahead = aheadHi > kPrizeReach, beside = aheadLo < kPrizeReach && aheadHi > -kPrizeReach;
        if (ahead) {
            const double a = prizeColumn(p.x, p.vx, p.speed, std::max(aheadLo, kPrizeReach));
            const double b = prizeColumn(p.x, p.vx, p.speed, aheadHi);
            span.lo = std::min(a, b);
            span.hi = std::max(a, b);
        }
        if (beside) span.near = aheadLo > 0 ? aheadLo : aheadHi < 0 ? -aheadHi : 0;
        if (ahead || beside) out.prizes.push_back(span);
    }
}

void Autoplay::mostWorth(const WorthSpans& spans, const double* xs, std::size_t n, double* out) {
    // Summed as rewards() sums, each part at least as large: the most of the targets the stream can
    // meet from the column, then each prize as if met as near as its span allows. Column by column
    // side by side, without branches, so that the columns go through together.
    for (std::size_t k = 0; k < n; ++k) out[k] = 0;
    for (const TargetSpan& t : spans.targets) {
        for (std::size_t k = 0; k < n; ++k) {
            // The least distance across to the span's leads, in units of the reach: 1 or more misses.
            const double across = std::max(std::max(xs[k] - t.hi, t.lo - xs[k]), 0.0) / t.reach;
            out[k] = std::max(out[k], t.worth * std::max(0.0, 1 - across * across));
        }
    }
    for (const PrizeSpan& p : spans.prizes) {
        for (std::size_t k = 0; k < n; ++k) {
            const double x = xs[k];
            const double ahead = std::max(std::max(p.lo - x, x - p.hi), 0.0);
            // The way to one beside is no shorter than either of its sides (hypot is within an ulp).
            const double beside = std::max(std::abs(x - p.soon), p.near) * (1 - 1e-12);
            out[k] += p.worth * std::max(0.0, 1 - std::min(ahead, beside) / kPrizeReach);
        }
    }
}

Autoplay::Aim Autoplay::plan(const engine::Instance& ship) const {
    const engine::View& v = world_.view();
    prepareSights();  // the bodies have moved since the last plan
    const Extent se = extentOf(ship);
    const double ox = se.cx - ship.x, oy = se.cy - ship.y;  // the shape's centre off the ship's origin
    const double sx = ship.x, sy = ship.y - v.y;             // in the view's frame
    const double ax = aim_.x, ay = aim_.y - v.y;             // the last aim, in the view's frame
    const bool aimed = hasAim_;
    const double shipTop = ship.y - kMuzzle;
    const double lowest = std::max(kEdgeLimit, v.h - kEdgeLimit);
    const bool cut = weighing_ == Weighing::Cut;

    Aim best{sx, sy, 1e300};
    // Away from home.
    auto homeCost = [&](double cy) {
        const double home = (cy - kHomeY * v.h) / 400;
        return kHomeCost * home * home;
    };
    // What a place worth `worth` costs at least before its way is measured, from how far it lies
    // across and up from the ship and from the last aim: a way is no shorter than its longer side.
    auto least = [=](double moveX, double moveY, double changeX, double changeY, double worth, double heightCost, double columnCost) {
        double cost = -worth;
        cost += heightCost;
        cost += columnCost;
        double atLeast = cost + kMoveCost * std::max(moveX, moveY) / 500;
        if (aimed) atLeast += kChangeCost * std::max(changeX, changeY) / 500;
        return atLeast;
    };
    // A place, within the limits, what it is worth and what its height and column cost.
    auto weigh = [&](double cx, double cy, double worth, double heightCost, double columnCost) {
        const double moveX = cx - sx, moveY = cy - sy, changeX = cx - ax, changeY = cy - ay;
        if (cut && least(std::abs(moveX), std::abs(moveY), std::abs(changeX), std::abs(changeY), worth, heightCost, columnCost) >= best.cost) return;
        double cost = -worth;
        cost += heightCost;
        cost += columnCost;
        cost += kMoveCost * std::hypot(moveX, moveY) / 500;
        if (aimed) cost += kChangeCost * std::hypot(changeX, changeY) / 500;
        if (cut && cost >= best.cost) return;
        cost += danger(sx + ox, sy + oy, cx + ox, cy + oy, cut ? best.cost - cost : 1e300);
        if (cost < best.cost) best = {cx, cy, cost};
    };

    // The places off the grid: where the ship is, where it was heading, short sidesteps in every
    // direction for dodging close by, and right under each enemy at the ship's height; each with
    // the least it can cost, worked out side by side.
    static const std::array<engine::Vec2, 8> kWays = [] {
        std::array<engine::Vec2, 8> ways{};
        for (int k = 0; k < 8; ++k) ways[static_cast<std::size_t>(k)] = {engine::dcos(45.0 * k), engine::dsin(45.0 * k)};
        return ways;
    }();
    Singles& one = singles_;
    const std::size_t singles = (aimed ? 2 : 1) + 2 * kWays.size() + targets_.size();
    one.x.resize(singles);
    one.y.resize(singles);
    std::size_t made = 0;
    auto single = [&](double cx, double cy) {
        one.x[made] = std::clamp(cx, kLeftLimit, kRightLimit);
        one.y[made++] = std::clamp(cy, kEdgeLimit, lowest);
    };
    single(sx, sy);
    if (aimed) single(ax, ay);
    const std::size_t beforeGrid = made;
    for (double reach : {60.0, 130.0})
        for (const engine::Vec2& way : kWays) single(sx + reach * way.x, sy - reach * way.y);
    for (const Body& e : targets_) single(e.x, sy);
    assert(made == singles);
    one.heightCost.resize(singles);
    one.columnCost.resize(singles);
    one.atLeast.resize(singles);
    for (std::size_t k = 0; k < singles; ++k) {
        one.heightCost[k] = homeCost(one.y[k]);
        one.columnCost[k] = wallCost(one.x[k]);
    }
    if (cut) {
        const auto [lo, hi] = std::minmax_element(one.y.begin(), one.y.end());
        spanWorth(*lo, *hi, sy, shipTop, nearSpans_);
        mostWorth(nearSpans_, one.x.data(), singles, one.atLeast.data());
        for (std::size_t k = 0; k < singles; ++k)
            one.atLeast[k] = least(std::abs(one.x[k] - sx), std::abs(one.y[k] - sy), std::abs(one.x[k] - ax),
                                   std::abs(one.y[k] - ay), one.atLeast[k], one.heightCost[k], one.columnCost[k]);
    }
    auto consider = [&](std::size_t k) {
        // One that loses to the best so far even when worth the most it can be needs no more sums.
        if (cut && one.atLeast[k] >= best.cost) return;
        double worth;
        rewards(&one.x[k], 1, one.y[k], shipTop + (one.y[k] - sy), &worth);
        weigh(one.x[k], one.y[k], worth, one.heightCost[k], one.columnCost[k]);
    };
    for (std::size_t k = 0; k < beforeGrid; ++k) consider(k);

    // The grid, a row at a time: the columns that could still win are weighed side by side.
    const auto& [columns, columnCosts] = gridColumns();
    std::array<double, kColumns> columnWorths, moveXs, changeXs;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        moveXs[c] = std::abs(columns[c] - sx);
        changeXs[c] = std::abs(columns[c] - ax);
    }
    auto rowHeight = [&](double row) { return std::clamp(row * v.h, kEdgeLimit, lowest); };
    if (cut) {
        spanWorth(rowHeight(kRows.front()), rowHeight(kRows.back()), sy, shipTop, gridSpans_);
        mostWorth(gridSpans_, columns.data(), columns.size(), columnWorths.data());
    }
    for (double row : kRows) {
        const double cy = rowHeight(row);
        const double heightCost = homeCost(cy);
        const double moveY = std::abs(cy - sy), changeY = std::abs(cy - ay);
        std::array<double, kColumns> atLeast, open, openCosts, worths;
        if (cut)
            for (std::size_t c = 0; c < columns.size(); ++c)
                atLeast[c] = least(moveXs[c], moveY, changeXs[c], changeY, columnWorths[c], heightCost, columnCosts[c]);
        std::size_t n = 0;
        const double beat = best.cost;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (cut && atLeast[c] >= beat) continue;
            open[n] = columns[c];
            openCosts[n++] = columnCosts[c];
        }
        if (n == 0) continue;
        rewards(open.data(), n, cy, shipTop + (cy - sy), worths.data());
        for (std::size_t k = 0; k < n; ++k) weigh(open[k], cy, worths[k], heightCost, openCosts[k]);
    }
    for (std::size_t k = beforeGrid; k < singles; ++k) consider(k);
    best.y += v.y;  // back to room pixels
    return best;
}

bool Autoplay::freePressPoint(const engine::Instance& ship, engine::Vec2& display, engine::Vec2& offset) const {
    const engine::View& v = world_.view();
    auto& kinds = engine::Kinds::registry();
    constexpr std::array<engine::Vec2, 5> kTries = {{{0, 0}, {0, -150}, {0, 150}, {-150, 0}, {150, 0}}};
    const auto all = world_.allInstances();
    for (const engine::Vec2& o : kTries) {
        const double rx = ship.x + o.x, ry = ship.y + o.y;
        const engine::Vec2 d = v.roomToDisplay(rx, ry);
        if (d.x < v.portX || d.x >= v.portX + v.portW || d.y < v.portY || d.y >= v.portY + v.portH) continue;
        bool covered = false;
        for (const engine::Instance* i : all)
            if (i->active() && kinds.info(i->kind()).wantsPointer && i->shape().contains(rx, ry)) covered = true;
        if (covered) continue;
        display = d;
        offset = v.displayToRoom(d.x, d.y);
        offset.x -= ship.x;
        offset.y -= ship.y;
        return true;
    }
    return false;
}

bool Autoplay::denseFight() const {
    const engine::View& v = world_.view();
    auto inView = [&](const Body& b) { return b.x >= v.x && b.x <= v.x + v.w && b.y >= v.y && b.y <= v.y + v.h; };
    const auto hazards = std::count_if(hazards_.begin(), hazards_.end(), inView);
    if (hazards >= kDenseFight) return true;
    // A view that stands still with enemies in it is a boss fight, or a level's last stand.
    return world_.state<Globals>().viewMovement == 0 && !targets_.empty();
}

const engine::Instance* Autoplay::chargedButton() const {
    for (const engine::KindId k : powerButtons_) {
        const engine::Instance* b = world_.first(k);
        if (b && powerButtonReady(*b)) return b;
    }
    return nullptr;
}

std::vector<engine::InputEvent> Autoplay::eventsFor(long long /*frame*/) {
    using Type = engine::InputEvent::Type;
    std::vector<engine::InputEvent> out;
    if (!resolved_) resolveKinds();
    auto* ship = static_cast<oPlayer*>(world_.first(ship_));
    if (hand_ == Hand::Keys) return steerByKeys(ship && ship->canDrag == 1 ? ship : nullptr);
    // No ship (won, lost or not yet made) or no control over it: the finger rests where it is, so
    // that nothing on screen is touched by accident.
    if (!ship || ship->canDrag != 1) return out;

    if (tapping_) {
        // The power has fired on the press: lift the finger off the button, and grab the ship anew.
        out.push_back({Type::Release, tapAt_.x, tapAt_.y});
        tapping_ = false;
        holding_ = false;
        return out;
    }

    if (holding_ && ship->dragged != 1) {
        // The ship was let go (a pause, say): lift the finger where nothing answers, then grab anew.
        engine::Vec2 d, o;
        if (freePressPoint(*ship, d, o)) {
            out.push_back({Type::Release, d.x, d.y});
            holding_ = false;
        }
        return out;
    }
    if (!holding_) {
        engine::Vec2 d, o;
        if (freePressPoint(*ship, d, o)) {
            out.push_back({Type::Press, d.x, d.y});
            finger_ = d;
            offset_ = o;
            holding_ = true;
        }
        return out;
    }

    gather(*ship);
    if (const engine::Instance* button = denseFight() ? chargedButton() : nullptr) {
        tapAt_ = world_.view().roomToDisplay(button->x, button->y);
        out.push_back({Type::Release, finger_.x, finger_.y});
        out.push_back({Type::Press, tapAt_.x, tapAt_.y});
        tapping_ = true;
        return out;
    }
    prepareThreats(*ship);
    aim_ = plan(*ship);
    hasAim_ = true;

    // One hand's step toward the aim, placed where the ship must stand at the end of the next frame:
    // the view climbs meanwhile and the ship's own motion is added after the drag.
    const engine::View& v = world_.view();
    const double climb = world_.state<Globals>().viewMovement;
    const double sx = ship->x, sy = ship->y - v.y;
    const double ax = aim_.x, ay = aim_.y - v.y;
    const double dist = std::hypot(ax - sx, ay - sy);
    const double f = dist > kHandStep ? kHandStep / dist : 1.0;
    const double nx = sx + (ax - sx) * f, ny = sy + (ay - sy) * f;
    const double nextVspeed = ship->vspeed() + engine::lengthdirY(ship->gravity, ship->gravityDirection);
    const engine::Vec2 d = v.roomToDisplay(nx + offset_.x, v.y - climb + ny + offset_.y - nextVspeed);
    if (d.x != finger_.x || d.y != finger_.y) {
        out.push_back({Type::Move, d.x, d.y});
        finger_ = d;
    }
    return out;
}

std::vector<engine::InputEvent> Autoplay::steerByKeys(const engine::Instance* ship) {
    std::array<bool, 4> want{};
    if (ship) {
        gather(*ship);
        prepareThreats(*ship);
        aim_ = plan(*ship);
        hasAim_ = true;
        // Keys fly a steady speed: held while the aim is further than a frame's flight, so the
        // ship settles on it instead of rocking about it.
        constexpr double kSettle = 12;
        const double dx = aim_.x - ship->x, dy = aim_.y - ship->y;
        want = {dx < -kSettle, dx > kSettle, dy < -kSettle, dy > kSettle};
    }
    std::vector<engine::InputEvent> out;
    constexpr std::array<engine::Key, 4> kKeys = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down};
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        if (want[k] == keysHeld_[k]) continue;
        keysHeld_[k] = want[k];
        engine::InputEvent ev;
        ev.type = want[k] ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        ev.key = kKeys[k];
        out.push_back(ev);
    }
    return out;
}

}  // namespace kestrava
