#include "platform/sdl/picture_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/geometry.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdl {

namespace {

// Red and blue (or alpha and green, shifted down a byte) side by side, 16 bits apart, so that one
// multiply works on two channels.
constexpr Uint32 kLanes = 0x00FF00FF;

// Each lane (at most 255 x 255) divided by 255, rounded.
inline Uint32 div255(Uint32 x) { return ((x + 0x00800080u + ((x >> 8) & kLanes)) >> 8) & kLanes; }

// a + (b - a) * k / 256 on every channel, alpha too; a lane's borrow is paid back within the lane.
inline Uint32 mix(Uint32 a, Uint32 b, Uint32 k) {
    const Uint32 arb = a & kLanes, aag = (a >> 8) & kLanes;
    const Uint32 rb = (arb + ((((b & kLanes) - arb) * k) >> 8)) & kLanes;
    const Uint32 ag = (aag + (((((b >> 8) & kLanes) - aag) * k) >> 8)) & kLanes;
    return rb | (ag << 8);
}

using Mode = PixelBlend;

// How a picture's pixels are modulated: not at all, in alpha only, or in colour and alpha.
enum class Tint { None, Alpha, Colour };

// One source pixel onto one output pixel, modulated as `T` says, then blended as SDL blends
// (straight alpha: the colour is weighted by its alpha on the way).
template <Mode M, Tint T>
struct Put {
    void operator()(Uint32& d, Uint32 s, const PaintMode& paint) const;
};

template <Mode M, Tint T>
inline void Put<M, T>::operator()(Uint32& d, Uint32 s, const PaintMode& paint) const {
    Uint32 a = s >> 24;
    if constexpr (T != Tint::None) a = div255(a * paint.a);
    if constexpr (T == Tint::Colour) {
        const Uint32 r = div255(((s >> 16) & 0xFF) * paint.r), g = div255(((s >> 8) & 0xFF) * paint.g),
                     b = div255((s & 0xFF) * paint.b);
        s = (a << 24) | (r << 16) | (g << 8) | b;
    } else if constexpr (T == Tint::Alpha) {
        s = (a << 24) | (s & 0xFFFFFF);
    }
    if constexpr (M == Mode::Copy) {
        d = s;
    } else if constexpr (M == Mode::Over) {
        if (a == 0) return;
        if (a == 255) {
            d = s;
            return;
        }
        const Uint32 ia = 255 - a;
        const Uint32 rb = div255((s & kLanes) * a + (d & kLanes) * ia);
        // The output's alpha as SDL keeps it: the source's, plus what shows of the output's own.
        const Uint32 ag = div255((((s >> 8) & 0xFF) | 0x00FF0000u) * a + ((d >> 8) & kLanes) * ia);
        d = rb | (ag << 8);
    } else {
        if (a == 0) return;
        Uint32 rb = (d & kLanes) + div255((s & kLanes) * a);
        rb = (rb | (((rb >> 8) & 0x00010001u) * 0xFF)) & kLanes;  // each lane held at 255
        const Uint32 g = std::min<Uint32>(255, ((d >> 8) & 0xFF) + div255(((s >> 8) & 0xFF) * a));
        d = (d & 0xFF000000u) | rb | (g << 8);
    }
}

SDL_Rect within(const SDL_Rect& clip, const PixelRows& out) {
    const int l = std::max(clip.x, 0), t = std::max(clip.y, 0);
    const int r = std::min(clip.x + clip.w, out.w), b = std::min(clip.y + clip.h, out.h);
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// Calls `body` with the pixel function the paint asks for, chosen once for the whole picture.
template <typename Body>
void withPut(const PaintMode& paint, Body&& body) {
    const Tint tint = paint.r != 255 || paint.g != 255 || paint.b != 255 ? Tint::Colour
                      : paint.a != 255                                   ? Tint::Alpha
                                                                         : Tint::None;
    const auto as = [&]<Mode M>() {
        if (tint == Tint::Colour) body(Put<M, Tint::Colour>{});
        else if (tint == Tint::Alpha) body(Put<M, Tint::Alpha>{});
        else body(Put<M, Tint::None>{});
    };
    switch (paint.blend) {
        case Mode::Copy: as.template operator()<Mode::Copy>(); break;
        case Mode::Over: as.template operator()<Mode::Over>(); break;
        case Mode::Add: as.template operator()<Mode::Add>(); break;
    }
}

constexpr double kOne = 65536;  // source positions in 16.16 fixed point

// Whole numbers below and above, without a call into the maths library on every row.
inline double below(double x) {
    const auto i = static_cast<double>(static_cast<std::int64_t>(x));
    return i > x ? i - 1 : i;
}
inline double above(double x) { return -below(-x); }
inline std::int32_t fixed(double x) { return static_cast<std::int32_t>(below(x * kOne + 0.5)); }

#if defined(__SSE2__)
// Four pixels at a time, each channel widened to 16 bits, the blending and tint fixed for the row;
// returns how many it painted (a multiple of four).
template <PixelBlend B, bool Tint>
int paintFours(Uint32* d, const Uint32* s, int n, const PaintMode& paint) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), third = _mm_set1_epi16(257);
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
    const __m128i mod = _mm_set_epi16(paint.a, paint.r, paint.g, paint.b, paint.a, paint.r, paint.g, paint.b);
    const __m128i full255 = _mm_set1_epi16(255);
    // x / 255, rounded, for x up to 255 x 255 (+ 127).
    const auto div = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, half), third); };
    const auto paintHalf = [&](__m128i src, __m128i dst) {
        if constexpr (Tint) src = div(_mm_mullo_epi16(src, mod));
        if constexpr (B == PixelBlend::Copy) return src;
        // Each pixel's alpha in all four of its lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        if constexpr (B == PixelBlend::Add) {
            // The colour weighted by its alpha, the output's alpha left as it is.
            return _mm_add_epi16(dst, _mm_and_si128(div(_mm_mullo_epi16(src, a)), colourLanes));
        } else {
            // Over: the colour by its alpha plus the output by what is left; alpha likewise, its own
            // channel taken at full.
            const __m128i full = _mm_or_si128(_mm_and_si128(src, colourLanes), alphaLanes);
            return div(_mm_add_epi16(_mm_mullo_epi16(full, a), _mm_mullo_epi16(dst, _mm_sub_epi16(full255, a))));
        }
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(source, alphas), zero);
        // Nothing to paint where all four are clear (modulation keeps them clear).
        if (B != PixelBlend::Copy && _mm_movemask_epi8(clear) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(d + i);
        // All four opaque and untinted, blended over: the source itself.
        if (B == PixelBlend::Over && !Tint && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, alphas), alphas)) == 0xFFFF) {
            _mm_storeu_si128(at, source);
            continue;
        }
        const __m128i out = _mm_loadu_si128(at);
        const __m128i low = paintHalf(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(out, zero));
        const __m128i high = paintHalf(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(out, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

// `n` source pixels onto `n` output pixels, painted as `paint` says: four at a time in 16-bit
// lanes where the processor has them (the same sums, rounded alike), the rest one by one.
void paintRow(Uint32* d, const Uint32* s, int n, const PaintMode& paint) {
    int i = 0;
#if defined(__SSE2__)
    const bool tint = paint.r != 255 || paint.g != 255 || paint.b != 255 || paint.a != 255;
    switch (paint.blend) {
        case PixelBlend::Copy: i = tint ? paintFours<PixelBlend::Copy, true>(d, s, n, paint) : paintFours<PixelBlend::Copy, false>(d, s, n, paint); break;
        case PixelBlend::Over: i = tint ? paintFours<PixelBlend::Over, true>(d, s, n, paint) : paintFours<PixelBlend::Over, false>(d, s, n, paint); break;
        case PixelBlend::Add: i = tint ? paintFours<PixelBlend::Add, true>(d, s, n, paint) : paintFours<PixelBlend::Add, false>(d, s, n, paint); break;
    }
#endif
    if (i < n)
        withPut(paint, [&](auto pixel) {
            for (; i < n; ++i) pixel(d[i], s[i], paint);
        });
}

}  // namespace

void drawTurned(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const TurnedPicture& p,
                const PaintMode& paint) {
    const SDL_Rect& src = p.src;
    const SDL_FRect& dst = p.dst;
    if (src.w <= 0 || src.h <= 0 || !(dst.w > 0) || !(dst.h > 0) || !page.pixels || !out.pixels) return;
    const SDL_Rect box = within(clip, out);
    const double cs = engine::dcos(p.angle), sn = engine::dsin(p.angle);
    const double px = p.pivot.x, py = p.pivot.y;
    const double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
    // The source position (source pixels from the source rectangle's corner) of the output point
    // (X, Y) is U = uX X + uY Y + u0 across and V = vX X + vY Y + v0 down: the turn undone about the
    // pivot, then the stretch undone, then the mirroring.
    double uX = cs * kx, uY = sn * kx, u0 = (px - dst.x - px * cs - py * sn) * kx;
    double vX = -sn * ky, vY = cs * ky, v0 = (py - dst.y + px * sn - py * cs) * ky;
    if (p.mirrorX) uX = -uX, uY = -uY, u0 = src.w - u0;
    if (p.mirrorY) vX = -vX, vY = -vY, v0 = src.h - v0;
    // The rows and columns of the turned rectangle's upright box.
    double top = 1e30, bottom = -1e30, left = 1e30, right = -1e30;
    for (const auto& [cx, cy] : {std::pair{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x, dst.y + dst.h},
                                {dst.x + dst.w, dst.y + dst.h}}) {
        const double dx = cx - px, dy = cy - py;
        const double x = px + dx * cs - dy * sn, y = py + dx * sn + dy * cs;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const int y0 = std::max(box.y, static_cast<int>(std::floor(std::max(top, -1e9))));
    const int y1 = std::min(box.y + box.h, static_cast<int>(std::ceil(std::min(bottom, 1e9))));
    const double x0 = std::max<double>(box.x, std::floor(left)), x1 = std::min<double>(box.x + box.w, std::ceil(right));
    if (y0 >= y1 || x0 >= x1) return;
    const Uint32* base = page.pixels + static_cast<std::ptrdiff_t>(src.y) * page.pitch + src.x;
    const int lastU = src.w - 1, lastV = src.h - 1;
    const std::int32_t du = fixed(uX), dv = fixed(vX);
    thread_local std::vector<Uint32> samples;
    samples.resize(static_cast<std::size_t>(std::max(0.0, x1 - x0)));
    {
        for (int y = y0; y < y1; ++y) {
            // This row's source positions at its pixel centres: a + step * x.
            const double a = uX * 0.5 + uY * (y + 0.5) + u0, b = vX * 0.5 + vY * (y + 0.5) + v0;
            double lo = x0, hi = x1;
            // The columns where a position stays inside [0, size).
            const auto inside = [&](double at, double step, double size) {
                if (std::abs(step) < 1e-12) {
                    if (at < 0 || at >= size) hi = lo;
                    return;
                }
                double from = -at / step, to = (size - at) / step;
                if (step < 0) std::swap(from, to);
                lo = std::max(lo, above(from));
                hi = std::min(hi, above(to));
            };
            inside(a, uX, src.w);
            inside(b, vX, src.h);
            if (lo >= hi) continue;
            const int from = static_cast<int>(lo), to = static_cast<int>(hi);
            std::int32_t u = fixed(a + uX * from), v = fixed(b + vX * from);
            Uint32* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
            Uint32* sample = samples.data();
            // Rounding can take the span's first or last position a hair outside: then every
            // position is held at the edge, else (the positions run straight) none need be.
            const std::int64_t endU = u + static_cast<std::int64_t>(du) * (to - from - 1);
            const std::int64_t endV = v + static_cast<std::int64_t>(dv) * (to - from - 1);
            const auto inRange = [](std::int64_t at, int last) { return at >= 0 && (at >> 16) <= last; };
            if (inRange(u, lastU) && inRange(endU, lastU) && inRange(v, lastV) && inRange(endV, lastV)) {
                for (int x = from; x < to; ++x, u += du, v += dv)
                    *sample++ = base[static_cast<std::ptrdiff_t>(v >> 16) * page.pitch + (u >> 16)];
            } else {
                for (int x = from; x < to; ++x, u += du, v += dv) {
                    const int tu = std::clamp(u >> 16, 0, lastU), tv = std::clamp(v >> 16, 0, lastV);
                    *sample++ = base[static_cast<std::ptrdiff_t>(tv) * page.pitch + tu];
                }
            }
            paintRow(row + from, samples.data(), to - from, paint);
        }
    }
}

void drawAtSize(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src, int x, int y,
                const PaintMode& paint) {
    if (src.w <= 0 || src.h <= 0 || !page.pixels || !out.pixels) return;
    const SDL_Rect box = within(clip, out);
    const int l = std::max(box.x, x), t = std::max(box.y, y);
    const int r = std::min(box.x + box.w, x + src.w), b = std::min(box.y + box.h, y + src.h);
    for (int row = t; row < b; ++row)
        paintRow(out.pixels + static_cast<std::ptrdiff_t>(row) * out.pitch + l,
                 page.pixels + static_cast<std::ptrdiff_t>(src.y + row - y) * page.pitch + src.x + (l - x), r - l, paint);
}

void drawStretched(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src,
                   const SDL_Rect& dst, const PaintMode& paint, bool mirrorX, bool mirrorY) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || !page.pixels || !out.pixels) return;
    SDL_Rect box = within(clip, out);
    const int l = std::max(box.x, dst.x), t = std::max(box.y, dst.y);
    const int r = std::min(box.x + box.w, dst.x + dst.w), b = std::min(box.y + box.h, dst.y + dst.h);
    if (l >= r || t >= b) return;
    const Uint32* base = page.pixels + static_cast<std::ptrdiff_t>(src.y) * page.pitch + src.x;
    // Source positions of the output pixels' centres, less half a pixel for the filtering, held
    // inside the source; mirrored, they run back from the far edge.
    const std::int64_t stepX = (static_cast<std::int64_t>(src.w) << 16) / dst.w;
    const std::int64_t stepY = (static_cast<std::int64_t>(src.h) << 16) / dst.h;
    const std::int64_t lastU = static_cast<std::int64_t>(src.w - 1) << 16, lastV = static_cast<std::int64_t>(src.h - 1) << 16;
    const auto position = [](std::int64_t i, std::int64_t step, std::int64_t last, bool mirrored) {
        const std::int64_t at = std::clamp<std::int64_t>((2 * i + 1) * step / 2 - 32768, 0, last);
        return mirrored ? last - at : at;
    };
    // Each column's two source pixels and its weight between them, worked out once.
    struct Column {
        int a, b;
        Uint32 k;
    };
    thread_local std::vector<Column> columns;
    thread_local std::vector<Uint32> blended;  // this row's source row, filtered down between two
    columns.resize(static_cast<std::size_t>(r - l));
    for (int x = l; x < r; ++x) {
        const std::int64_t at = position(x - dst.x, stepX, lastU, mirrorX);
        const auto tu = static_cast<int>(at >> 16);
        columns[static_cast<std::size_t>(x - l)] = {tu, std::min(tu + 1, src.w - 1), static_cast<Uint32>((at >> 8) & 0xFF)};
    }
    blended.resize(static_cast<std::size_t>(src.w));
    thread_local std::vector<Uint32> samples;
    samples.resize(static_cast<std::size_t>(r - l));
    {
        for (int y = t; y < b; ++y) {
            const std::int64_t v = position(y - dst.y, stepY, lastV, mirrorY);
            const auto tv = static_cast<int>(v >> 16);
            const auto ky = static_cast<Uint32>((v >> 8) & 0xFF);
            const Uint32* r0 = base + static_cast<std::ptrdiff_t>(tv) * page.pitch;
            const Uint32* line = r0;
            if (ky != 0 && tv < src.h - 1) {
                for (int i = 0; i < src.w; ++i) blended[static_cast<std::size_t>(i)] = mix(r0[i], r0[i + page.pitch], ky);
                line = blended.data();
            }
            Uint32* sample = samples.data();
            for (const Column& c : columns) {
                const Uint32 p = line[c.a], q = line[c.b];
                *sample++ = p == q ? p : mix(p, q, c.k);
            }
            paintRow(out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + l, samples.data(), r - l, paint);
        }
    }
}

bool StretchedPictures::holds(const Kept& k, const PagePixels& page, const SDL_Rect& src, const SDL_Rect& dst,
                              bool mirrorX, bool mirrorY) {
    if (k.stretched.empty() || k.srcW != src.w || k.srcH != src.h || k.dstW != dst.w || k.dstH != dst.h ||
        k.mirrorX != mirrorX || k.mirrorY != mirrorY)
        return false;
    const auto row = static_cast<std::size_t>(src.w) * sizeof(Uint32);
    for (int y = 0; y < src.h; ++y)
        if (std::memcmp(k.source.data() + static_cast<std::ptrdiff_t>(y) * src.w,
                        page.pixels + static_cast<std::ptrdiff_t>(src.y + y) * page.pitch + src.x, row) != 0)
            return false;
    return true;
}

void StretchedPictures::draw(const PixelRows& out, const SDL_Rect& clip, const PagePixels& page, const SDL_Rect& src,
                             const SDL_Rect& dst, const PaintMode& paint, bool mirrorX, bool mirrorY) {
    // Kept only when painting the kept pixels saves the filtering: many output pixels to a source
    // pixel, a source small enough to compare at each draw, and most of the stretch in sight.
    constexpr long long kManyTimes = 16, kLargestSource = 128 * 128;
    const long long area = static_cast<long long>(dst.w) * dst.h, source = static_cast<long long>(src.w) * src.h;
    const SDL_Rect box = within(clip, out);
    const long long seenW = std::min(box.x + box.w, dst.x + dst.w) - std::max(box.x, dst.x);
    const long long seenH = std::min(box.y + box.h, dst.y + dst.h) - std::max(box.y, dst.y);
    if (src.w <= 0 || src.h <= 0 || !page.pixels || !out.pixels || source > kLargestSource ||
        area < kManyTimes * source || seenW <= 0 || seenH <= 0 || 2 * seenW * seenH < area) {
        drawStretched(out, clip, page, src, dst, paint, mirrorX, mirrorY);
        return;
    }
    ++clock_;
    Kept* k = nullptr;
    for (Kept& each : kept_)
        if (holds(each, page, src, dst, mirrorX, mirrorY)) k = &each;
    if (!k) {
        // The one used least lately makes way.
        k = &*std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
        *k = {src.w, src.h, dst.w, dst.h, mirrorX, mirrorY, std::move(k->source), std::move(k->stretched), 0};
        k->source.resize(static_cast<std::size_t>(source));
        for (int y = 0; y < src.h; ++y)
            std::memcpy(k->source.data() + static_cast<std::ptrdiff_t>(y) * src.w,
                        page.pixels + static_cast<std::ptrdiff_t>(src.y + y) * page.pitch + src.x,
                        static_cast<std::size_t>(src.w) * sizeof(Uint32));
        k->stretched.resize(static_cast<std::size_t>(area));
        const SDL_Rect whole{0, 0, dst.w, dst.h};
        drawStretched({k->stretched.data(), dst.w, dst.w, dst.h}, whole, page, src, whole,
                      {255, 255, 255, 255, PixelBlend::Copy}, mirrorX, mirrorY);
    }
    k->used = clock_;
    drawAtSize(out, clip, {k->stretched.data(), dst.w}, {0, 0, dst.w, dst.h}, dst.x, dst.y, paint);
}

void fillRect(const PixelRows& out, const SDL_Rect& clip, const SDL_Rect& rect, Uint32 colour, Uint8 alpha,
              PixelBlend blend) {
    const SDL_Rect box = within(clip, out);
    const int l = std::max(box.x, rect.x), t = std::max(box.y, rect.y);
    const int r = std::min(box.x + box.w, rect.x + rect.w), b = std::min(box.y + box.h, rect.y + rect.h);
    if (l >= r || t >= b || alpha == 0 || !out.pixels) return;
    const Uint32 s = (static_cast<Uint32>(alpha) << 24) | (colour & 0xFFFFFF);
    const PaintMode paint{255, 255, 255, 255, blend};
    const auto scalar = [&](Uint32* row, int from, int to) {
        withPut(paint, [&](auto pixel) {
            for (int x = from; x < to; ++x) pixel(row[x], s, paint);
        });
    };
#if defined(__SSE2__)
    // Four pixels at once, each channel widened to 16 bits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(alpha), rest = _mm_set1_epi16(static_cast<short>(255 - alpha));
    // Over: the colour's share (alpha's own channel at full), plus a half for the rounding.
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u | (colour & 0xFFFFFF)));
    const __m128i share = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(full, zero), weight), _mm_set1_epi16(128));
    // Add: the colour weighted by its alpha, alpha's own channel left as it is.
    const Uint32 added = (div255(((colour >> 8) & 0xFF) * alpha) << 8) | div255((colour & kLanes) * alpha);
    const __m128i plus = _mm_set1_epi32(static_cast<int>(added));
    for (int y = t; y < b; ++y) {
        Uint32* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
        int x = l;
        if (blend == PixelBlend::Over) {
            for (; x + 4 <= r; x += 4) {
                auto* at = reinterpret_cast<__m128i*>(row + x);
                const __m128i d = _mm_loadu_si128(at);
                // (d * (255 - a) + c * a + 128) * 257 >> 16: divided by 255, rounded.
                const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), rest), share);
                const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), rest), share);
                const __m128i k = _mm_set1_epi16(257);
                _mm_storeu_si128(at, _mm_packus_epi16(_mm_mulhi_epu16(lo, k), _mm_mulhi_epu16(hi, k)));
            }
        } else if (blend == PixelBlend::Add) {
            for (; x + 4 <= r; x += 4) {
                auto* at = reinterpret_cast<__m128i*>(row + x);
                _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), plus));
            }
        }
        scalar(row, x, r);
    }
#else
    for (int y = t; y < b; ++y) scalar(out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch, l, r);
#endif
}

namespace {

// The line cut to the rectangle as SDL cuts a line to the output before stepping along it (so that
// the steps are SDL's too): false when none of it is inside.
bool cutLine(const SDL_Rect& r, int& x1, int& y1, int& x2, int& y2) {
    const int left = r.x, top = r.y, right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    if (x1 >= left && x1 <= right && x2 >= left && x2 <= right && y1 >= top && y1 <= bottom && y2 >= top && y2 <= bottom)
        return true;
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) || (y1 > bottom && y2 > bottom))
        return false;
    if (y1 == y2) {
        x1 = std::clamp(x1, left, right);
        x2 = std::clamp(x2, left, right);
        return true;
    }
    if (x1 == x2) {
        y1 = std::clamp(y1, top, bottom);
        y2 = std::clamp(y2, top, bottom);
        return true;
    }
    enum { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };
    const auto code = [&](int x, int y) {
        return (y < top ? kTop : y > bottom ? kBottom : 0) | (x < left ? kLeft : x > right ? kRight : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    while (c1 || c2) {
        if (c1 & c2) return false;
        const int c = c1 ? c1 : c2;
        int x = 0, y = 0;
        if (c & kTop) {
            y = top;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        } else if (c & kBottom) {
            y = bottom;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        } else if (c & kLeft) {
            x = left;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        } else {
            x = right;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        }
        if (c1) {
            x1 = x, y1 = y;
            c1 = code(x, y);
        } else {
            x2 = x, y2 = y;
            c2 = code(x, y);
        }
    }
    return true;
}

}  // namespace

void drawLine(const PixelRows& out, const SDL_Rect& clip, int x1, int y1, int x2, int y2, Uint32 colour, Uint8 alpha,
              PixelBlend blend, bool last) {
    const SDL_Rect box = within(clip, out);
    if (alpha == 0 || !out.pixels || box.w <= 0 || box.h <= 0 || !cutLine({0, 0, out.w, out.h}, x1, y1, x2, y2)) return;
    const Uint32 s = (static_cast<Uint32>(alpha) << 24) | (colour & 0xFFFFFF);
    const PaintMode paint{255, 255, 255, 255, blend};
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool flat = dx >= dy;
    const int major = flat ? dx : dy, minor = flat ? dy : dx;
    const int sx = x1 > x2 ? -1 : 1, sy = y1 > y2 ? -1 : 1;
    // Along the longer axis every step; across it when the error says so.
    const int alongX = flat ? sx : 0, alongY = flat ? 0 : sy;
    const int pixels = major + (last ? 1 : 0);
    withPut(paint, [&](auto pixel) {
        int d = 2 * minor - major, x = x1, y = y1;
        for (int i = 0; i < pixels; ++i) {
            if (x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h)
                pixel(out.pixels[static_cast<std::ptrdiff_t>(y) * out.pitch + x], s, paint);
            if (d < 0) {
                d += 2 * minor;
                x += alongX;
                y += alongY;
            } else {
                d += 2 * (minor - major);
                x += sx;
                y += sy;
            }
        }
    });
}

namespace {

// The four source pixels about a 16.16 position, blended by its fractions; opaque.
#if defined(__SSE2__)
// Each channel widened to 16 bits, with 7-bit weights so that the products stay signed 16-bit.
inline Uint32 filtered(const Uint32* p, int pitch, std::int32_t u, std::int32_t v) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    const __m128i ky = _mm_set1_epi16(static_cast<short>((v >> 9) & 0x7F));
    const __m128i kx = _mm_set1_epi16(static_cast<short>((u >> 9) & 0x7F));
    const __m128i down = _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top), ky), 7));
    const __m128i right = _mm_unpackhi_epi64(down, down);
    const __m128i across = _mm_add_epi16(down, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, down), kx), 7));
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across))) | 0xFF000000u;
}
// Two output pixels at once, from the four source pixels about each of their positions: the left
// pixels of both side by side, and the right ones, so that three blends serve both (the very sums
// `filtered` does for each).
inline void filteredPair(Uint32* out, const Uint32* p, const Uint32* q, int pitch, std::int32_t up, std::int32_t vp,
                         std::int32_t uq, std::int32_t vq) {
    const __m128i zero = _mm_setzero_si128();
    const auto two = [](const Uint32* a, const Uint32* b) {
        // [a0 a1 b0 b1], then [a0 b0 a1 b1].
        const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
        return _mm_shuffle_epi32(both, _MM_SHUFFLE(3, 1, 2, 0));
    };
    const __m128i top = two(p, q), bottom = two(p + pitch, q + pitch);
    // Each pixel's weight in its four lanes: p's in the low half, q's in the high.
    const auto weights = [](std::int32_t a, std::int32_t b) {
        const __m128i w = _mm_cvtsi32_si128(static_cast<int>(((a >> 9) & 0x7F) | (((b >> 9) & 0x7F) << 16)));
        const __m128i spread = _mm_shufflelo_epi16(w, _MM_SHUFFLE(1, 1, 0, 0));
        return _mm_unpacklo_epi32(spread, spread);
    };
    const __m128i ky = weights(vp, vq), kx = weights(up, uq);
    const auto blend = [](__m128i a, __m128i b, __m128i k) {
        return _mm_add_epi16(a, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, a), k), 7));
    };
    const __m128i left = blend(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), ky);
    const __m128i right = blend(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), ky);
    const __m128i across = blend(left, right, kx);
    const __m128i packed = _mm_or_si128(_mm_packus_epi16(across, across), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
}
#else
inline Uint32 filtered(const Uint32* p, int pitch, std::int32_t u, std::int32_t v) {
    const auto kx = static_cast<Uint32>((u >> 8) & 0xFF), ky = static_cast<Uint32>((v >> 8) & 0xFF);
    return 0xFF000000u | mix(mix(p[0], p[1], kx), mix(p[pitch], p[pitch + 1], kx), ky);
}
#endif

}  // namespace

void turnCanvas(const PagePixels& from, int fromW, int fromH, const PixelRows& to, double angle) {
    if (fromW < 2 || fromH < 2 || !from.pixels || !to.pixels) return;
    const double c = engine::dcos(angle), s = engine::dsin(angle);
    const auto stepX = static_cast<std::int32_t>(std::lround(c * kOne)), stepY = static_cast<std::int32_t>(std::lround(-s * kOne));
    const std::int32_t maxX = (fromW - 2) << 16, maxY = (fromH - 2) << 16;
    // Held apart from `from`, which the output's writes might otherwise be taken to change.
    const Uint32* const pixels = from.pixels;
    const std::ptrdiff_t pitch = from.pitch;
    const auto at = [pixels, pitch](std::int32_t u, std::int32_t v) {
        return pixels + static_cast<std::ptrdiff_t>(v >> 16) * pitch + (u >> 16);
    };
    for (int y = 0; y < to.h; ++y) {
        // The source point of this row's first pixel centre, less half a pixel for the filtering.
        const double dx = 0.5 - to.w / 2.0, dy = y + 0.5 - to.h / 2.0;
        auto u = static_cast<std::int32_t>(std::lround((dx * c + dy * s + fromW / 2.0 - 0.5) * kOne));
        auto v = static_cast<std::int32_t>(std::lround((-dx * s + dy * c + fromH / 2.0 - 0.5) * kOne));
        Uint32* out = to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch;
        const std::int64_t lastU = u + static_cast<std::int64_t>(stepX) * (to.w - 1);
        const std::int64_t lastV = v + static_cast<std::int64_t>(stepY) * (to.w - 1);
        const auto inside = [&](std::int64_t a, std::int64_t limit) { return a >= 0 && a <= limit; };
        if (inside(u, maxX) && inside(v, maxY) && inside(lastU, maxX) && inside(lastV, maxY)) {
            int x = 0;
#if defined(__SSE2__)
            for (; x + 2 <= to.w; x += 2, u += 2 * stepX, v += 2 * stepY) {
                const std::int32_t u2 = u + stepX, v2 = v + stepY;
                filteredPair(out + x, at(u, v), at(u2, v2), static_cast<int>(pitch), u, v, u2, v2);
            }
#endif
            for (; x < to.w; ++x, u += stepX, v += stepY) out[x] = filtered(at(u, v), static_cast<int>(pitch), u, v);
        } else {
            int x = 0;
#if defined(__SSE2__)
            for (; x + 2 <= to.w; x += 2, u += 2 * stepX, v += 2 * stepY) {
                const std::int32_t cu = std::clamp(u, 0, maxX), cv = std::clamp(v, 0, maxY);
                const std::int32_t cu2 = std::clamp(u + stepX, 0, maxX), cv2 = std::clamp(v + stepY, 0, maxY);
                filteredPair(out + x, at(cu, cv), at(cu2, cv2), static_cast<int>(pitch), cu, cv, cu2, cv2);
            }
#endif
            for (; x < to.w; ++x, u += stepX, v += stepY) {
                const std::int32_t cu = std::clamp(u, 0, maxX), cv = std::clamp(v, 0, maxY);
                out[x] = filtered(at(cu, cv), static_cast<int>(pitch), cu, cv);
            }
        }
    }
}

}  // namespace sdl
