#include "engine/touching.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A group this small, or asked about this few times in a frame, is simply scanned: a grid would cost
// more than it saves (a crowd of shots that only the ship asks about is scanned once). Placing a
// member in a grid costs about as much as looking at it in a dozen scans.
constexpr std::size_t kScanned = 12;
constexpr int kFewQueries = 16;

// Cell numbers are worked out in doubles and clamped before they become ints: an instance flung far
// out (x at 1e308, or past the largest double) would overflow the conversion. Within the range the
// conversion's truncation is the floor.
constexpr int kMostCells = 1 << 20;
int toCell(double v, int last) { return v >= last ? last : v > 0 ? static_cast<int>(v) : 0; }

}  // namespace

int TouchingPass::Group::cellX(double v) const { return toCell((v - gridExt.left) * perCell, nx - 1); }
int TouchingPass::Group::cellY(double v) const { return toCell((v - gridExt.top) * perCell, ny - 1); }

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Rect kNothing{kInf, kInf, -kInf, -kInf};

// Widens `r` round `box`; a box that is not a number overlaps nothing, and stays out of it.
void widen(Rect& r, const Rect& box) {
    if (box.left < r.left) r.left = box.left;
    if (box.top < r.top) r.top = box.top;
    if (box.right > r.right) r.right = box.right;
    if (box.bottom > r.bottom) r.bottom = box.bottom;
}

bool inside(const Rect& box, const Rect& r) {
    return box.left >= r.left && box.right <= r.right && box.top >= r.top && box.bottom <= r.bottom;
}

}  // namespace

void TouchingPass::build(Group& g) {
    g.built = true;
    // Only a member that meets the box round the askers can meet one of them, as long as the asker
    // is still inside that box when it asks (gather() looks at every member for one that is not).
    g.picked = g.keepsAsked && g.members.size() > kScanned;
    if (!g.picked) {
        g.near = g.members;
        g.gridExt = g.ext;
    } else {
        g.near.clear();
        g.gridExt = kNothing;
        for (int k : g.members) {
            const Rect& b = gridEntries_[static_cast<std::size_t>(k)].box;
            if (!b.overlaps(g.asked)) continue;
            g.near.push_back(k);
            widen(g.gridExt, b);
        }
    }
    g.scanned = g.near.size() <= kScanned || g.queries <= kFewQueries;
    if (!g.scanned) buildGrid(g);
}

void TouchingPass::buildGrid(Group& g) {
    const Rect& ext = g.gridExt;
    double sides = 0;
    for (int k : g.near) {
        const Rect& b = gridEntries_[static_cast<std::size_t>(k)].box;
        const double side = std::max(b.right - b.left, b.bottom - b.top);
        if (std::isfinite(side)) sides += side;
    }
    // Cells twice the members' usual size: each member lies in a few cells, and each cell holds
    // about as many members as overlap there.
    const double usual = sides / static_cast<double>(g.near.size());
    g.cell = 16;
    while (g.cell < 2 * usual && g.cell < 1 << 20) g.cell *= 2;
    auto cellsAlong = [&](double span) { return toCell(std::floor(span / g.cell), kMostCells) + 1; };
    g.nx = cellsAlong(ext.right - ext.left);
    g.ny = cellsAlong(ext.bottom - ext.top);
    const double budget = 4.0 * static_cast<double>(g.near.size()) + 64;
    while (static_cast<double>(g.nx) * g.ny > budget) {
        g.cell *= 2;
        g.nx = cellsAlong(ext.right - ext.left);
        g.ny = cellsAlong(ext.bottom - ext.top);
    }
    g.perCell = 1 / g.cell;
    const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny);
    // Each member's cells worked out once; counted, then placed.
    spans_.resize(g.near.size());
    cellCount_.assign(cells + 1, 0);
    for (std::size_t j = 0; j < g.near.size(); ++j) {
        const Rect& b = gridEntries_[static_cast<std::size_t>(g.near[j])].box;
        Span& sp = spans_[j];
        sp = {g.cellX(b.left), g.cellY(b.top), g.cellX(b.right), g.cellY(b.bottom)};
        for (int cy = sp.top; cy <= sp.bottom; ++cy)
            for (int cx = sp.left; cx <= sp.right; ++cx) ++cellCount_[static_cast<std::size_t>(cy) * g.nx + cx];
    }
    g.cellStart.resize(cells + 1);
    g.cellStart[0] = 0;
    for (std::size_t c = 0; c < cells; ++c) g.cellStart[c + 1] = g.cellStart[c] + cellCount_[c];
    g.cellItems.resize(static_cast<std::size_t>(g.cellStart[cells]));
    for (std::size_t c = 0; c < cells; ++c) cellCount_[c] = g.cellStart[c];
    for (std::size_t j = 0; j < g.near.size(); ++j) {
        const Span& sp = spans_[j];
        for (int cy = sp.top; cy <= sp.bottom; ++cy)
            for (int cx = sp.left; cx <= sp.right; ++cx)
                g.cellItems[static_cast<std::size_t>(cellCount_[static_cast<std::size_t>(cy) * g.nx + cx]++)] = g.near[j];
    }
}

void TouchingPass::gather(Group& g, const Instance& self, const Rect& box) {
    candidates_.clear();
    if (!g.built) build(g);
    auto take = [&](int k) {
        const GridEntry& e = gridEntries_[static_cast<std::size_t>(k)];
        if (e.inst != &self && e.box.overlaps(box)) candidates_.push_back(k);
    };
    if (g.picked && !inside(box, g.asked)) {
        // Moved by a reaction, or woken by one, since the pass began: every member is looked at.
        for (int k : g.members) take(k);
        return;
    }
    if (g.scanned) {
        for (int k : g.near) take(k);  // already in creation order
        return;
    }
    if (++seenStamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        seenStamp_ = 1;
    }
    const int left = g.cellX(box.left), right = g.cellX(box.right), top = g.cellY(box.top), bottom = g.cellY(box.bottom);
    for (int cy = top; cy <= bottom; ++cy)
        for (int cx = left; cx <= right; ++cx) {
            const std::size_t c = static_cast<std::size_t>(cy) * g.nx + cx;
            for (int s = g.cellStart[c]; s < g.cellStart[c + 1]; ++s) {
                const int k = g.cellItems[static_cast<std::size_t>(s)];
                if (seen_[static_cast<std::size_t>(k)] == seenStamp_) continue;
                seen_[static_cast<std::size_t>(k)] = seenStamp_;
                take(k);
            }
        }
    // Entries are in creation order; a query over one cell finds them in order already.
    if (left != right || top != bottom) std::sort(candidates_.begin(), candidates_.end());
}

void TouchingPass::run(const InstanceStore::List& instances) {
    auto& kinds = Kinds::registry();
    gridEntries_.clear();
    groups_.resize(kinds.touchGroupCount());
    for (Group& g : groups_) {
        // Working out the box round the askers pays for a group of many members; last frame's count
        // tells which (a guess that changes only the cost: without the box every member is looked at).
        g.keepsAsked = g.members.size() > kScanned;
        g.asked = kNothing;
        g.members.clear();
        g.ext = kNothing;
        g.queries = 0;
        g.built = false;
    }
    const std::size_t n = instances.size();
    for (std::size_t idx = 0; idx < n; ++idx) {
        Instance& i = *instances[idx];
        if (!i.alive() || !i.active()) continue;
        const KindInfo& info = i.kindInfo();
        if (info.touches.empty() && !info.touchTarget) continue;
        Rect box;
        const Shape s = i.shape(box);
        const bool some = !s.empty();
        for (const auto& decl : info.touches) {
            Group& g = groups_[static_cast<std::size_t>(decl.group)];
            ++g.queries;
            if (g.keepsAsked && some) widen(g.asked, box);
        }
        if (!info.touchTarget || !some) continue;
        const int k = static_cast<int>(gridEntries_.size());
        gridEntries_.push_back({&i, s, box});
        for (int gi : info.touchGroups) {
            Group& g = groups_[static_cast<std::size_t>(gi)];
            g.members.push_back(k);
            widen(g.ext, box);
        }
    }
    if (gridEntries_.empty()) return;
    if (seen_.size() < gridEntries_.size()) seen_.assign(gridEntries_.size(), 0);

    for (std::size_t idx = 0; idx < n; ++idx) {
        Instance& self = *instances[idx];
        if (!self.alive() || !self.active()) continue;
        const auto& touches = self.kindInfo().touches;
        if (touches.empty()) continue;
        Rect box;
        const Shape mine = self.shape(box);
        if (mine.empty()) continue;
        for (const auto& decl : touches) {
            if (!self.alive() || !self.active()) break;
            Group& g = groups_[static_cast<std::size_t>(decl.group)];
            // Nothing of the group is near: no member's box can meet this one.
            if (g.members.empty() || !g.ext.overlaps(box)) continue;
            gather(g, self, box);
            for (int k : candidates_) {
                if (!self.alive() || !self.active()) break;
                const auto& e = gridEntries_[static_cast<std::size_t>(k)];
                Instance& other = *e.inst;
                if (!other.alive() || !other.active()) continue;
                if (overlaps(mine, e.shape)) decl.react(self, other);
            }
        }
    }
}

}  // namespace engine
