// Pictures kept stretched from one draw to the next: each draw shows exactly what stretching the
// page's pixels afresh would, however the picture, its page, its size or its paint changed since.
// A turned view's canvas turned onto the port: each pixel the blend of the four source pixels
// nearest its turned centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/geometry.h"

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

TEST(TurnCanvas, EachPixelIsTheBlendOfTheFourNearestItsTurnedCentre) {
    struct Case {
        int w, h;  // the port's size: odd and even widths
        double angle;
    };
    const Case cases[] = {{37, 23, 0}, {37, 23, 7.5}, {40, 30, -33}, {41, 29, 90}, {36, 24, 180}, {39, 31, 251}};
    // A canvas whose neighbouring pixels differ widely, so that a pixel blended from the wrong
    // place shows.
    const int fromW = 64, fromH = 56;
    std::vector<Uint32> canvas(static_cast<std::size_t>(fromW * fromH));
    for (std::size_t i = 0; i < canvas.size(); ++i) canvas[i] = 0xFF000000u | (static_cast<Uint32>(i * 2654435761u) >> 8);
    const auto channel = [](Uint32 p, int shift) { return static_cast<double>((p >> shift) & 0xFF); };
    for (const Case& k : cases) {
        std::vector<Uint32> port(static_cast<std::size_t>(k.w * k.h), 0);
        sdl::turnCanvas({canvas.data(), fromW}, fromW, fromH, {port.data(), k.w, k.w, k.h}, k.angle);
        const double c = engine::dcos(k.angle), s = engine::dsin(k.angle);
        double largest = 0, total = 0;
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                // The pixel's centre turned back onto the canvas, less half a pixel, kept inside it.
                const double dx = x + 0.5 - k.w / 2.0, dy = y + 0.5 - k.h / 2.0;
                const double u = std::clamp(dx * c + dy * s + fromW / 2.0 - 0.5, 0.0, fromW - 2.0);
                const double v = std::clamp(-dx * s + dy * c + fromH / 2.0 - 0.5, 0.0, fromH - 2.0);
                const int iu = static_cast<int>(u), iv = static_cast<int>(v);
                const double fu = u - iu, fv = v - iv;
                const Uint32* q = canvas.data() + iv * fromW + iu;
                const Uint32 got = port[static_cast<std::size_t>(y * k.w + x)];
                EXPECT_EQ(got >> 24, 0xFFu);
                for (int shift : {0, 8, 16}) {
                    const double want = (channel(q[0], shift) * (1 - fu) + channel(q[1], shift) * fu) * (1 - fv) +
                                        (channel(q[fromW], shift) * (1 - fu) + channel(q[fromW + 1], shift) * fu) * fv;
                    const double d = std::abs(channel(got, shift) - want);
                    largest = std::max(largest, d);
                    total += d;
                }
            }
        // The weights are kept to 7 bits: a level or so off on each of the two blends.
        EXPECT_LE(largest, 6) << k.w << " x " << k.h << " turned " << k.angle;
        EXPECT_LT(total / (k.w * k.h * 3), 1.5) << k.w << " x " << k.h << " turned " << k.angle;
    }
}

}  // namespace
