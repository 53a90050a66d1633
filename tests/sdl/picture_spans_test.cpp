// Pictures kept stretched from one draw to the next: each draw shows exactly what stretching the
// page's pixels afresh would, however the picture, its page, its size or its paint changed since.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/picture_spans.h"

namespace {

// A page of 64 x 32 pixels: two small pictures side by side, each a gradient that shows the filtering,
// see-through in parts so that blending shows.
std::vector<Uint32> makePage() {
    std::vector<Uint32> page(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto a = static_cast<Uint32>(x < 32 ? 60 + y * 6 : 255 - x);
            page[static_cast<std::size_t>(y * 64 + x)] =
                (a << 24) | (static_cast<Uint32>(x * 4) << 16) | (static_cast<Uint32>(y * 8) << 8) | static_cast<Uint32>(x ^ y);
        }
    return page;
}

std::vector<Uint32> makeOutput() {
    std::vector<Uint32> out(200 * 150);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    return out;
}

TEST(StretchedPictures, EveryDrawShowsTheStretchOfThePagesPixelsAsTheyAreNow) {
    struct Step {
        const char* name;
        SDL_Rect src, dst;
        sdl::PaintMode paint;
        bool mirrorX = false;
        Uint32 changePixel = 0;  // when not 0, the page's pixel (5, 3) is set to it before drawing
    };
    const sdl::PaintMode full{}, faint{255, 255, 255, 120, sdl::PixelBlend::Over}, added{255, 200, 160, 200, sdl::PixelBlend::Add};
    const Step steps[] = {
        {"first drawn", {0, 0, 12, 9}, {-7, 4, 190, 140}, full},
        {"the same again", {0, 0, 12, 9}, {-7, 4, 190, 140}, full},
        {"fainter, elsewhere", {0, 0, 12, 9}, {3, -2, 190, 140}, faint},
        {"tinted and added", {0, 0, 12, 9}, {3, -2, 190, 140}, added},
        {"a pixel of the page changed", {0, 0, 12, 9}, {3, -2, 190, 140}, full, false, 0x80FF00FFu},
        {"another size", {0, 0, 12, 9}, {0, 0, 170, 150}, full},
        {"mirrored", {0, 0, 12, 9}, {0, 0, 170, 150}, faint, true},
        {"another picture", {40, 10, 12, 9}, {0, 0, 170, 150}, full},
        {"the first again after two others", {0, 0, 12, 9}, {-7, 4, 190, 140}, full},
        {"drawn small: not kept", {40, 10, 12, 9}, {20, 20, 30, 20}, faint},
        {"mostly outside: not kept", {0, 0, 12, 9}, {150, 100, 190, 140}, faint},
    };
    std::vector<Uint32> page = makePage();
    std::vector<Uint32> kept = makeOutput(), fresh = kept;
    const SDL_Rect clip{2, 1, 195, 147};
    sdl::StretchedPictures pictures;
    for (const Step& s : steps) {
        if (s.changePixel) page[3 * 64 + 5] = s.changePixel;
        const sdl::PagePixels pixels{page.data(), 64};
        pictures.draw({kept.data(), 200, 200, 150}, clip, pixels, s.src, s.dst, s.paint, s.mirrorX);
        sdl::drawStretched({fresh.data(), 200, 200, 150}, clip, pixels, s.src, s.dst, s.paint, s.mirrorX);
        int differing = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) differing += kept[i] != fresh[i];
        EXPECT_EQ(differing, 0) << s.name;
    }
}

}  // namespace
