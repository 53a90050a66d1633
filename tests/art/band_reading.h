// What the page reading tests share: a page whose pixels show any mix-up, and a band reader that
// gathers the bands into a picture and notes where each began.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "atlas/png_bands.h"
#include "tools/art/image.h"

namespace art_test {

// Odd sizes, so the last band is short; transparent pixels keep their colour (the bleed).
inline art::Image testPage() {
    art::Image page(37, 150);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            auto* p = page.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 255 - x);
        }
    return page;
}

struct Gathered {
    art::Image image;
    std::vector<std::pair<int, int>> bands;  // (first row, rows) of each band, in order
};

// A reader that fills `into`; `into` must outlive the reading.
inline art::PngBandReader gatherInto(Gathered& into) {
    art::PngBandReader reader;
    reader.begin = [&into](int w, int h) {
        into.image = art::Image(w, h);
        return true;
    };
    reader.band = [&into](int y, int rows, const std::uint8_t* rgba) {
        into.bands.emplace_back(y, rows);
        std::copy(rgba, rgba + static_cast<std::ptrdiff_t>(rows) * into.image.width * 4, into.image.at(0, y));
        return true;
    };
    return reader;
}

}  // namespace art_test
