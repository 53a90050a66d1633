#include "engine/touching.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TouchingPass::run(const InstanceStore::List& instances) {
    auto& kinds = Kinds::registry();
    gridEntries_.clear();
    for (auto& p : instances) {
        Instance& i = *p;
        if (!i.alive() || !i.active() || !kinds.info(i.kind()).touchTarget) continue;
        Shape s = i.shape();
        if (s.empty()) continue;
        gridEntries_.push_back({&i, s, s.bounds()});
    }
    if (gridEntries_.empty()) return;

    // A uniform grid over the targets' extent, in compressed rows: cost grows with the number of
    // instances, not with the room.
    Rect ext = gridEntries_.front().box;
    for (const auto& e : gridEntries_) {
        ext.left = std::min(ext.left, e.box.left);
        ext.top = std::min(ext.top, e.box.top);
        ext.right = std::max(ext.right, e.box.right);
        ext.bottom = std::max(ext.bottom, e.box.bottom);
    }
    double cell = 128;
    // Cell numbers are worked out in doubles and clamped before they become ints: an instance flung
    // far out (x at 1e308, or past the largest double) would overflow the conversion.
    constexpr int kMostCells = 1 << 20;
    auto toCell = [](double v, int last) { return v >= last ? last : v > 0 ? static_cast<int>(v) : 0; };
    auto cellsAlong = [&](double span) { return toCell(std::floor(span / cell), kMostCells) + 1; };
    int nx = cellsAlong(ext.right - ext.left), ny = cellsAlong(ext.bottom - ext.top);
    const double budget = 4.0 * static_cast<double>(gridEntries_.size()) + 4096;
    while (static_cast<double>(nx) * ny > budget) {
        cell *= 2;
        nx = cellsAlong(ext.right - ext.left);
        ny = cellsAlong(ext.bottom - ext.top);
    }
    auto cellX = [&](double v) { return toCell(std::floor((v - ext.left) / cell), nx - 1); };
    auto cellY = [&](double v) { return toCell(std::floor((v - ext.top) / cell), ny - 1); };
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    cellCount_.assign(cells + 1, 0);
    for (const auto& e : gridEntries_)
        for (int cy = cellY(e.box.top); cy <= cellY(e.box.bottom); ++cy)
            for (int cx = cellX(e.box.left); cx <= cellX(e.box.right); ++cx)
                ++cellCount_[static_cast<std::size_t>(cy) * nx + cx];
    cellStart_.assign(cells + 1, 0);
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + cellCount_[c];
    cellItems_.resize(static_cast<std::size_t>(cellStart_[cells]));
    std::fill(cellCount_.begin(), cellCount_.end(), 0);
    for (std::size_t k = 0; k < gridEntries_.size(); ++k) {
        const auto& e = gridEntries_[k];
        for (int cy = cellY(e.box.top); cy <= cellY(e.box.bottom); ++cy)
            for (int cx = cellX(e.box.left); cx <= cellX(e.box.right); ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy) * nx + cx;
                cellItems_[static_cast<std::size_t>(cellStart_[c] + cellCount_[c]++)] = static_cast<int>(k);
            }
    }
    if (seen_.size() < gridEntries_.size()) seen_.assign(gridEntries_.size(), 0);

    std::vector<int>& candidates = candidates_;
    const std::size_t n = instances.size();
    for (std::size_t idx = 0; idx < n; ++idx) {
        Instance& self = *instances[idx];
        if (!self.alive() || !self.active()) continue;
        const auto& touches = kinds.info(self.kind()).touches;
        if (touches.empty()) continue;
        const Shape mine = self.shape();
        if (mine.empty()) continue;
        const Rect box = mine.bounds();
        if (box.right < ext.left || box.left > ext.right || box.bottom < ext.top || box.top > ext.bottom) continue;
        if (++seenStamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            seenStamp_ = 1;
        }
        candidates.clear();
        for (int cy = cellY(box.top); cy <= cellY(box.bottom); ++cy)
            for (int cx = cellX(box.left); cx <= cellX(box.right); ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy) * nx + cx;
                for (int s = cellStart_[c]; s < cellStart_[c + 1]; ++s) {
                    const int k = cellItems_[static_cast<std::size_t>(s)];
                    if (seen_[static_cast<std::size_t>(k)] == seenStamp_) continue;
                    seen_[static_cast<std::size_t>(k)] = seenStamp_;
                    if (gridEntries_[static_cast<std::size_t>(k)].inst != &self &&
                        gridEntries_[static_cast<std::size_t>(k)].box.overlaps(box))
                        candidates.push_back(k);
                }
            }
        if (candidates.empty()) continue;
        std::sort(candidates.begin(), candidates.end());  // entries are in creation order
        for (const auto& decl : touches) {
            for (int k : candidates) {
                if (!self.alive() || !self.active()) break;
                const auto& e = gridEntries_[static_cast<std::size_t>(k)];
                Instance& other = *e.inst;
                if (!other.alive() || !other.active() || !kinds.isA(other.kind(), decl.other)) continue;
                if (overlaps(mine, e.shape)) decl.react(self, other);
            }
        }
    }
}

}  // namespace engine
