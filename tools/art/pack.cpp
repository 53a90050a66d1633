/*
 * Places rectangles on pages by tracking the free space of each page as a list of rectangles that
 * may overlap. Finding a spot and claiming it are separate steps: a search reads the list, and a
 * placement cuts the claimed area out of it. Two ways of filling build on this, one that adds a
 * whole set to a single page or leaves it untouched, and one that spreads rectangles over as many
 * pages as they need. Both take the large rectangles first and write the results back in the
 * caller's own order.
 */
#include "tools/art/pack.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace art {

namespace {

struct Free {
    int x, y, w, h;
};

// Shared edges count as inside, so two equal rectangles contain each other.
bool contains(const Free& a, const Free& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

class MaxRects {
public:
    MaxRects(int w, int h) : free_{{0, 0, w, h}} {}

    // Best short side fit: the free rectangle that leaves the smallest leftover on its shorter side.
    bool find(int w, int h, int& outX, int& outY, int& score) const {
        // Equal short leftovers are settled by the longer one. For a 100 x 50 rectangle, a 120 x
        // 200 space leaves 20 and 150 and a 110 x 300 space leaves 10 and 250, so the second wins.
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (const auto& f : free_) {
            if (f.w < w || f.h < h) continue;
            const int dw = f.w - w, dh = f.h - h;
            const int s = std::min(dw, dh), l = std::max(dw, dh);
            if (s < bestShort || (s == bestShort && l < bestLong)) {
                bestShort = s;
                bestLong = l;
                outX = f.x;
                outY = f.y;
            }
        }
        score = bestShort;
        // When nothing fits, outX and outY keep their old values and the score is INT_MAX.
        return bestShort != INT_MAX;
    }

    // Cuts the used area out of every free rectangle it overlaps, so that no later search can
    // offer it again.
    void place(const Free& used) {
        std::vector<Free> next;
        next.reserve(free_.size() + 4);
        for (const auto& f : free_) {
            // Rectangles that merely touch along an edge do not overlap and stay whole.
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            // Up to four strips remain, each as large as possible, so they may overlap. Using 40 x
            // 30 at the corner of a free 100 x 100 leaves 60 x 100 to the right and 100 x 70
            // below.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles that lie inside others.
        std::vector<Free> pruned;
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            // Of two equal rectangles the earlier one stays; without the index test they would
            // remove each other and the space would be lost.
            for (std::size_t j = 0; j < next.size() && !inside; ++j)
                if (i != j && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i)) inside = true;
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

private:
    std::vector<Free> free_;
};

// 13 becomes 16, and 16 stays 16.
int roundUp4(int v) { return (v + 3) / 4 * 4; }

// Larger rectangles first: the longer side, then the area.
std::vector<std::size_t> largestFirst(const std::vector<PackRect>& rects) {
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Orders indices and leaves the rectangles where they are. 100 x 20 comes before 90 x 90, as
    // its longer side decides. The stable sort keeps full ties in input order, so equal input
    // gives an equal layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ma = std::max(rects[a].w, rects[a].h), mb = std::max(rects[b].w, rects[b].h);
        if (ma != mb) return ma > mb;
        return rects[a].w * rects[a].h > rects[b].w * rects[b].h;
    });
    return order;
}

}  // namespace

struct PageFill::State {
    MaxRects packer;
    int maxW, maxH, width = 0, height = 0;
};

PageFill::PageFill(int maxW, int maxH) : state_(new State{MaxRects(maxW, maxH), maxW, maxH}) {}
PageFill::~PageFill() { delete state_; }
// The moved-from page holds no state: it may be destroyed or assigned to, but place and extent
// would dereference null.
PageFill::PageFill(PageFill&& o) noexcept : state_(o.state_) { o.state_ = nullptr; }
PageFill& PageFill::operator=(PageFill&& o) noexcept {
    // The old state passes to the other object, whose destructor frees it.
    std::swap(state_, o.state_);
    return *this;
}

bool PageFill::place(std::vector<PackRect>& rects, int page) {
    // Works on a copy, so that returning early leaves both the page and the caller's rectangles as
    // they were.
    State trial = *state_;
    std::vector<Free> spots(rects.size());
    for (std::size_t i : largestFirst(rects)) {
        const auto& r = rects[i];
        int x = 0, y = 0, score = 0;
        if (r.w > trial.maxW || r.h > trial.maxH || !trial.packer.find(r.w, r.h, x, y, score)) return false;
        trial.packer.place({x, y, r.w, r.h});
        spots[i] = {x, y, r.w, r.h};
        trial.width = std::max(trial.width, x + r.w);
        trial.height = std::max(trial.height, y + r.h);
    }
    *state_ = std::move(trial);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        rects[i].page = page;
        rects[i].x = spots[i].x;
        rects[i].y = spots[i].y;
    }
    return true;
}

PackedPage PageFill::extent() const {
    // The cap matters when the page size is not a multiple of 4: 1021 used pixels round up to
    // 1024, but a page of 1022 stays at 1022.
    return {std::min(roundUp4(state_->width), state_->maxW), std::min(roundUp4(state_->height), state_->maxH)};
}

std::vector<PackedPage> packRects(std::vector<PackRect>& rects, int maxW, int maxH) {
    const auto order = largestFirst(rects);

    std::vector<PackedPage> pages;
    std::vector<MaxRects> packers;
    std::vector<bool> own;  // pages that hold one oversized rectangle
    for (std::size_t i : order) {
        auto& r = rects[i];
        if (r.w > maxW || r.h > maxH) {
            r.page = static_cast<int>(pages.size());
            r.x = r.y = 0;
            pages.push_back({r.w, r.h});
            // An empty placeholder that keeps the three vectors in step, so that one page number
            // indexes them all.
            packers.emplace_back(0, 0);
            own.push_back(true);
            continue;
        }
        int best = -1, bx = 0, by = 0, bestScore = INT_MAX;
        // Compares the best spot on each shared page, not just the newest, so small rectangles
        // fill holes in earlier pages. On equal scores the earlier page wins.
        for (std::size_t p = 0; p < packers.size(); ++p) {
            int x, y, score;
            if (!own[p] && packers[p].find(r.w, r.h, x, y, score) && score < bestScore) {
                best = static_cast<int>(p);
                bx = x;
                by = y;
                bestScore = score;
            }
        }
        if (best < 0) {
            best = static_cast<int>(pages.size());
            pages.push_back({0, 0});
            packers.emplace_back(maxW, maxH);
            own.push_back(false);
            int score;
            // The result needs no check: the rectangle is no larger than a page, and this page is
            // empty.
            packers.back().find(r.w, r.h, bx, by, score);
        }
        packers[static_cast<std::size_t>(best)].place({bx, by, r.w, r.h});
        r.page = best;
        r.x = bx;
        r.y = by;
        auto& page = pages[static_cast<std::size_t>(best)];
        page.width = std::max(page.width, bx + r.w);
        page.height = std::max(page.height, by + r.h);
    }
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (!own[p]) {
            pages[p].width = std::min(roundUp4(pages[p].width), maxW);
            pages[p].height = std::min(roundUp4(pages[p].height), maxH);
        }
    return pages;
}

}  // namespace art
