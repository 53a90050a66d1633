// Drawing straight onto 32-bit pixels (alpha, red, green, blue from the top byte down, SDL's
// ARGB8888), for the software renderer: SDL blends a turned, mirrored or stretched picture through
// its general per-pixel path, several times the cost of these spans, and spends more on each of
// its lines than on the line's pixels. Pictures go a destination row at a time, the source position
// stepped along the row in fixed point; fills and lines land on the pixels SDL's would. The blending
// is SDL's own (straight alpha, tinted by the colour and alpha modulation), so the pixels agree with
// what SDL would draw to within a step of rounding.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

namespace sdl {

// Pixels a row after another, `pitch` pixels apart.
struct PixelRows {
    Uint32* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
};

// A page's pixels, read only.
struct PagePixels {
    const Uint32* pixels = nullptr;
    int pitch = 0;
};

// How a picture's pixels meet the output's: blended over it (SDL_BLENDMODE_BLEND), added to it
// (SDL_BLENDMODE_ADD) or put in its place (SDL_BLENDMODE_NONE).
enum class PixelBlend { Over, Add, Copy };

// The modulation and blending of one picture, as SDL's texture colour, alpha and blend modes give it.
struct PaintMode {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    PixelBlend blend = PixelBlend::Over;
};

// `src` (page pixels) stretched over `dst` (output pixels), mirrored across its own width and height
// as asked, then turned `angle` degrees clockwise about `pivot` (output pixels), each output pixel
// the source pixel nearest its centre, as SDL's textured triangles sample. Only pixels inside
// `clip` (and the rows) are written.
struct TurnedPicture {
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint pivot{};
    bool mirrorX = false, mirrorY = false;
};
void drawTurned(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const TurnedPicture& p,
                const PaintMode& paint);

// `src` at its own size with its corner at (x, y), painted; only `clip` is written.
void drawAtSize(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src, int x, int y,
                const PaintMode& paint);

// `src` stretched upright over the whole pixels of `dst` (mirrored across its width or height as
// asked), filtered between the four nearest source pixels as SDL's linear stretch does (the edges
// held), then blended; only `clip` is written.
void drawStretched(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src,
                   const SDL_Rect& dst, const PaintMode& paint, bool mirrorX = false, bool mirrorY = false);

// Small pictures drawn many times their size (the storm's flash over the whole screen), kept
// stretched: drawn again at the same size from the same source pixels, the kept stretch is painted
// as a picture at its own size instead of being filtered again, the very pixels drawStretched gives.
// The source pixels are kept beside it and compared at each draw, so a page changed, dropped or
// replaced (a new page where the old one was) is never served from what was kept.
class StretchedPictures {
public:
    // As drawStretched; a picture not drawn many times its size (or mostly outside `clip`) is simply
    // drawn by it.
    void draw(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src,
              const SDL_Rect& dst, const PaintMode& paint, bool mirrorX = false, bool mirrorY = false);

private:
    struct Kept {
        int srcW = 0, srcH = 0, dstW = 0, dstH = 0;
        bool mirrorX = false, mirrorY = false;
        std::vector<Uint32> source;     // the source rectangle's pixels, row after row
        std::vector<Uint32> stretched;  // dstW x dstH, unblended and untinted
        unsigned used = 0;
    };
    // Whether `k` was made from these source pixels at this size.
    static bool holds(const Kept& k, const PagePixels& page, const SDL_Rect& src, const SDL_Rect& dst, bool mirrorX,
                      bool mirrorY);
    std::array<Kept, 2> kept_;
    unsigned clock_ = 0;
};

// The whole pixels of `rect` (inside `clip`) painted with one colour (0xRRGGBB) at `alpha`, blended
// or added as SDL's fill blends them.
void fillRect(const PixelRows& out, const SDL_Rect& clip, const SDL_Rect& rect, Uint32 colour, Uint8 alpha,
              PixelBlend blend);

// A hairline from (x1, y1) to (x2, y2), the last pixel left out unless `last`, one pixel a step
// along its longer axis (Bresenham's steps, as SDL's own lines take them), each painted with one
// colour (0xRRGGBB) at `alpha`; only `clip` is written.
void drawLine(const PixelRows& out, const SDL_Rect& clip, int x1, int y1, int x2, int y2, Uint32 colour, Uint8 alpha,
              PixelBlend blend, bool last);

// `to` filled with `from` (fromW x fromH) turned clockwise by `angle` degrees about both centres,
// each pixel the blend of the four nearest, opaque: a turned view's canvas onto the port.
void turnCanvas(const PagePixels& from, int fromW, int fromH, const PixelRows& to, double angle);

}  // namespace sdl
