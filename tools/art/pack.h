// Packing rectangles onto atlas pages: MaxRects with the best-short-side-fit rule, which keeps
// pages dense for the mix of small sprites and long animation strips the game's art has.
#pragma once

#include <vector>

namespace art {

struct PackRect {
    int w = 0, h = 0;         // wanted size (padding included)
    int page = -1, x = 0, y = 0;  // where it went
};

struct PackedPage {
    int width = 0, height = 0;  // the used extent, rounded up to a multiple of 4
};

// One page filled a set of rectangles at a time, each set placed whole or not at all: the way to
// keep pictures that are drawn together on one page, and to fill its holes with smaller ones later.
class PageFill {
public:
    PageFill(int maxW, int maxH);
    ~PageFill();
    PageFill(PageFill&&) noexcept;
    PageFill& operator=(PageFill&&) noexcept;

    // Places every rectangle of the set beside what the page holds already (larger ones first),
    // setting their page to `page`; when they do not all fit, places none and returns false.
    bool place(std::vector<PackRect>& rects, int page);
    // The used extent, rounded up to a multiple of 4 (at most the page's size).
    [[nodiscard]] PackedPage extent() const;

private:
    struct State;
    State* state_;
};

// Packs every rectangle onto pages of at most `maxW` x `maxH`, opening new pages as needed, larger
// rectangles first. A rectangle larger than a page gets a page of its own, exactly its size. Pages
// are cropped to what they use. Rectangles are never rotated.
std::vector<PackedPage> packRects(std::vector<PackRect>& rects, int maxW, int maxH);

}  // namespace art
