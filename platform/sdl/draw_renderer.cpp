#include "platform/sdl/draw_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/geometry.h"
#include "platform/sdl/bitmap_font.h"

namespace sdl {

namespace {

// Room pixels per cell of the built-in font at text scale 1 (display pixels: half of it), so that
// a line of it is about as tall as the game's own small print.
constexpr double kFontCellRoom = 4;
constexpr int kFontCols = 16, kFontCellW = kGlyphW + 2, kFontCellH = kGlyphH + 2;

SDL_Color sdlColour(engine::Colour c, double alpha) {
    return {static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF), static_cast<Uint8>(c & 0xFF),
            static_cast<Uint8>(std::clamp(std::lround(alpha * 255), 0L, 255L))};
}

// The characters of a UTF-8 string as the built-in font knows them: anything beyond ASCII shows as '?'.
std::vector<std::string> textLines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == '\n') lines.emplace_back();
        else if (b < 0x80) lines.back().push_back(static_cast<char>(b));
        else if (b >= 0xC0) lines.back().push_back('?');
        // continuation bytes (0x80..0xBF) belong to the '?' already added
    }
    return lines;
}

}  // namespace

PortPlacement fitPort(double portW, double portH, int outW, int outH) {
    PortPlacement p;
    if (portW <= 0 || portH <= 0 || outW <= 0 || outH <= 0) return p;
    p.pixels = std::min(outW / portW, outH / portH);
    p.x = std::floor((outW - portW * p.pixels) / 2);
    p.y = std::floor((outH - portH * p.pixels) / 2);
    return p;
}

// Room (or, for the overlay, display) coordinates to output pixels, as engine::View::roomToDisplay
// maps room to display, followed by the port's placement on the target.
struct DrawListRenderer::Mapping {
    PortPlacement place;
    double vx = 0, vy = 0, vw = 960, vh = 1440, angle = 0, pw = 480, ph = 720;
    bool screen = false;

    [[nodiscard]] SDL_FPoint map(double x, double y) const {
        if (screen) return {static_cast<float>(place.x + x * place.pixels), static_cast<float>(place.y + y * place.pixels)};
        const double dx = x - vx - vw / 2, dy = y - vy - vh / 2;
        const double c = engine::dcos(-angle), s = engine::dsin(-angle);
        const double rx = dx * c + dy * s, ry = -dx * s + dy * c;
        return {static_cast<float>(place.x + (pw / 2 + rx * pw / vw) * place.pixels),
                static_cast<float>(place.y + (ph / 2 + ry * ph / vh) * place.pixels)};
    }
    [[nodiscard]] double sx() const { return screen ? place.pixels : place.pixels * pw / vw; }
    [[nodiscard]] double sy() const { return screen ? place.pixels : place.pixels * ph / vh; }
    // SDL turns clockwise; the view turns the room clockwise on the display by its angle.
    [[nodiscard]] double turn() const { return screen ? 0 : angle; }
    // The part of the room (or display) the port shows, as an upright box around the turned view.
    [[nodiscard]] engine::Rect visible() const {
        if (screen) return {0, 0, pw, ph};
        const double cx = vx + vw / 2, cy = vy + vh / 2;
        const double c = std::abs(engine::dcos(angle)), s = std::abs(engine::dsin(angle));
        const double hw = (vw * c + vh * s) / 2, hh = (vw * s + vh * c) / 2;
        return {cx - hw, cy - hh, cx + hw, cy + hh};
    }
    // Whether a box of the room (or display) lies wholly outside what the port shows: a shower of
    // particles spreads well beyond the screen, and what cannot be seen costs nothing.
    [[nodiscard]] bool misses(double left, double top, double right, double bottom) const {
        const engine::Rect v = visible();
        return right < v.left || left > v.right || bottom < v.top || top > v.bottom;
    }
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, const engine::SpriteLibrary& sprites,
                                   AtlasTextures* textures)
    : renderer_(renderer), sprites_(sprites), textures_(textures) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE);
    subtract_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDOPERATION_ADD);
    const int rows = (95 + kFontCols - 1) / kFontCols;
    SDL_Surface* glyphs = SDL_CreateRGBSurfaceWithFormat(0, kFontCols * kFontCellW, rows * kFontCellH, 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    if (glyphs) {
        SDL_FillRect(glyphs, nullptr, SDL_MapRGBA(glyphs->format, 255, 255, 255, 0));
        const Uint32 lit = SDL_MapRGBA(glyphs->format, 255, 255, 255, 255);
        for (int ch = 0; ch < 95; ++ch) {
            const int ox = (ch % kFontCols) * kFontCellW + 1, oy = (ch / kFontCols) * kFontCellH + 1;
            for (int row = 0; row < kGlyphH; ++row)
                for (int col = 0; col < kGlyphW; ++col)
                    if (glyphPixel(static_cast<char>(ch + 32), col, row)) {
                        SDL_Rect r{ox + col, oy + row, 1, 1};
                        SDL_FillRect(glyphs, &r, lit);
                    }
        }
        font_ = SDL_CreateTextureFromSurface(renderer_, glyphs);
        SDL_FreeSurface(glyphs);
        if (font_) SDL_SetTextureScaleMode(font_, SDL_ScaleModeNearest);
    }
}

DrawListRenderer::~DrawListRenderer() {
    if (font_) SDL_DestroyTexture(font_);
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (turned_) SDL_DestroyTexture(turned_);
}

void DrawListRenderer::setBlend(SDL_Texture* texture, engine::Blend blend) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == engine::Blend::Add) mode = SDL_BLENDMODE_ADD;
    if (blend == engine::Blend::Subtract && subtractWorks_) mode = subtract_;
    const int failed = texture ? SDL_SetTextureBlendMode(texture, mode) : SDL_SetRenderDrawBlendMode(renderer_, mode);
    // Renderers without custom blending (the software one) draw subtraction as ordinary blending.
    if (failed && mode == subtract_) {
        subtractWorks_ = false;
        texture ? SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) : SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void DrawListRenderer::setDrawColour(const engine::DrawCommand& c) {
    const SDL_Color col = sdlColour(c.colour, c.alpha);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    setBlend(nullptr, c.blend);
}

PixelRows DrawListRenderer::target() {
    if (!software_ || SDL_GetRenderTarget(renderer_) != nullptr) return {};
    SDL_Surface* s = surface_;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(window);
    int w = 0, h = 0;
    if (!s || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || s->w != w || s->h != h || SDL_MUSTLOCK(s))
        return {};
    const SDL_PixelFormat& f = *s->format;
    if (f.BytesPerPixel != 4 || f.Rmask != 0xFF0000 || f.Gmask != 0xFF00 || f.Bmask != 0xFF || s->pitch % 4 != 0)
        return {};
    return {static_cast<Uint32*>(s->pixels), s->pitch / 4, s->w, s->h};
}

bool DrawListRenderer::spansCanDraw(SDL_Texture* texture, PagePixels& page, PaintMode& paint) {
    if (!out_.pixels) return false;
    Uint32 format = 0;
    int access = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(texture, &blend) != 0)
        return false;
    if (blend == SDL_BLENDMODE_BLEND) paint.blend = PixelBlend::Over;
    else if (blend == SDL_BLENDMODE_ADD) paint.blend = PixelBlend::Add;
    else if (blend == SDL_BLENDMODE_NONE) paint.blend = PixelBlend::Copy;
    else return false;
    SDL_GetTextureColorMod(texture, &paint.r, &paint.g, &paint.b);
    SDL_GetTextureAlphaMod(texture, &paint.a);
    SDL_RenderFlush(renderer_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    page = {static_cast<const Uint32*>(pixels), pitch / 4};
    return true;
}

void DrawListRenderer::fillOutput(const engine::DrawCommand& c, const SDL_Rect& whole) {
    const SDL_Color col = sdlColour(c.colour, c.alpha);
    // The software renderer has no subtraction: it blends, as SDL's fill does there.
    const PixelBlend blend = c.blend == engine::Blend::Add ? PixelBlend::Add : PixelBlend::Over;
    SDL_RenderFlush(renderer_);
    fillRect(out_, portRect(), whole, c.colour & 0xFFFFFF, col.a, blend);
}

SDL_Rect DrawListRenderer::portRect() const {
    return {static_cast<int>(port_.x), static_cast<int>(port_.y), static_cast<int>(port_.w), static_cast<int>(port_.h)};
}

void DrawListRenderer::render(const engine::DrawList& list, const PortPlacement& place) {
    out_ = target();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect clip{static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y)),
                        static_cast<int>(std::lround(list.portW * place.pixels)),
                        static_cast<int>(std::lround(list.portH * place.pixels))};
    port_ = {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
             static_cast<float>(clip.h)};
    // An opaque background tiled over the whole port hides the port's colour, and the clear too when
    // the port fills the target: neither is drawn beneath it.
    const bool covered = !list.commands.empty() && coversPort(list.commands.front());
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (!covered || clip.x > 0 || clip.y > 0 || clip.x + clip.w < outW || clip.y + clip.h < outH) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    Mapping m;
    m.place = place;
    m.vx = list.viewX;
    m.vy = list.viewY;
    m.vw = list.viewW > 0 ? list.viewW : 1;
    m.vh = list.viewH > 0 ? list.viewH : 1;
    m.angle = list.viewAngle;
    m.pw = list.portW;
    m.ph = list.portH;

    // The room's part of the list comes first, the screen overlay after it.
    const auto overlay = std::find_if(list.commands.begin(), list.commands.end(),
                                      [](const engine::DrawCommand& c) { return c.screen; });
    auto next = list.commands.begin();
    if (std::fmod(m.angle, 360.0) != 0 && software_ && turnedRoom(list, m, clip, covered, overlay)) next = overlay;
    SDL_RenderSetClipRect(renderer_, &clip);
    if (!covered && next == list.commands.begin()) {
        const SDL_Color bg = sdlColour(list.clearColour, 1);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    draw(next, list.commands.end(), m);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawListRenderer::draw(Commands from, Commands to, Mapping& m) {
    for (auto it = from; it != to && !(ownCanvas_ && spoiled_); ++it) {
        const engine::DrawCommand& c = *it;
        m.screen = c.screen;
        switch (c.type) {
            case engine::DrawCommand::Type::Sprite: sprite(c, m); break;
            case engine::DrawCommand::Type::SpritePart: spritePart(c, m); break;
            case engine::DrawCommand::Type::Background: background(c, m); break;
            case engine::DrawCommand::Type::Rect: rect(c, m); break;
            case engine::DrawCommand::Type::Line: line(c, m); break;
            case engine::DrawCommand::Type::Circle: circle(c, m); break;
            case engine::DrawCommand::Type::Text: text(c, m); break;
        }
    }
}

// A turned view on the software renderer: the room is drawn upright onto a canvas holding the upright
// box around the turned port, and the canvas is turned onto the port in one pass. Turning each
// picture, and every background tile, one by one costs several times as much.
bool DrawListRenderer::turnedRoom(const engine::DrawList& list, const Mapping& turned, const SDL_Rect& clip,
                                  bool covered, Commands overlay) {
    const double c = std::abs(engine::dcos(turned.angle)), s = std::abs(engine::dsin(turned.angle));
    // Two pixels beyond the turned port's corners on every side, for the filtering at its edges.
    const int w = static_cast<int>(std::ceil(clip.w * c + clip.h * s)) + 4;
    const int h = static_cast<int>(std::ceil(clip.w * s + clip.h * c)) + 4;
    // The same room around the same centre, upright, over the canvas.
    Mapping m = turned;
    m.angle = 0;
    m.place = {0, 0, turned.place.pixels};
    const double roomPerPixelX = turned.vw / (turned.pw * turned.place.pixels);
    const double roomPerPixelY = turned.vh / (turned.ph * turned.place.pixels);
    m.vw = w * roomPerPixelX;
    m.vh = h * roomPerPixelY;
    m.vx = turned.vx + turned.vw / 2 - m.vw / 2;
    m.vy = turned.vy + turned.vh / 2 - m.vh / 2;
    m.pw = w / turned.place.pixels;
    m.ph = h / turned.place.pixels;
    // Shades over the whole room at the end of its list (a darkening) are the same turned or not:
    // they go over the turned port, not over the larger canvas.
    auto shades = overlay;
    const engine::Rect seen = m.visible();
    while (shades != list.commands.begin()) {
        const engine::DrawCommand& r = *std::prev(shades);
        if (r.type != engine::DrawCommand::Type::Rect || r.outline || r.screen || std::min(r.x, r.x2) > seen.left ||
            std::max(r.x, r.x2) < seen.right || std::min(r.y, r.y2) > seen.top || std::max(r.y, r.y2) < seen.bottom)
            break;
        --shades;
    }
    const SDL_Rect canvas{0, 0, w, h};
    const SDL_FRect port = port_;
    const PixelRows out = out_;
    canvasPixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The turned canvas goes straight onto the output's pixels where it can, else through a texture.
    const bool direct = out_.pixels && clip.x >= 0 && clip.y >= 0 && clip.x + clip.w <= out_.w && clip.y + clip.h <= out_.h;
    bool drawn = false;
    // Pictures finer than the output are drawn down, which SDL's own stretch does faster for the
    // backgrounds: then SDL's canvas.
    const bool drawnDown = textures_ && textures_->scale() > turned.sx() * 1.01;
    if (direct && !drawnDown) {
        // A canvas of the renderer's own, drawn by its spans and fills alone; if the room holds
        // something only SDL draws (the built-in font), SDL's canvas instead.
        port_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        out_ = {canvasPixels_.data(), w, w, h};
        ownCanvas_ = true;
        spoiled_ = false;
        if (!covered) fillRect(out_, canvas, canvas, list.clearColour & 0xFFFFFF, 255, PixelBlend::Copy);
        draw(list.commands.begin(), shades, m);
        ownCanvas_ = false;
        drawn = !spoiled_;
        port_ = port;
        out_ = out;
    }
    if (!drawn && !sdlCanvas(list, m, canvas, covered, shades, direct, clip)) return false;
    const PagePixels from{canvasPixels_.data(), w};
    if (direct) {
        turnCanvas(from, w, h, {out_.pixels + static_cast<std::ptrdiff_t>(clip.y) * out_.pitch + clip.x, out_.pitch, clip.w, clip.h},
                   turned.angle);
    } else {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(turned_, nullptr, &pixels, &pitch) != 0) return true;
        turnCanvas(from, w, h, {static_cast<Uint32*>(pixels), pitch / 4, clip.w, clip.h}, turned.angle);
        SDL_UnlockTexture(turned_);
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_RenderCopy(renderer_, turned_, nullptr, &clip);
    }
    for (auto it = shades; it != overlay; ++it) {
        if (direct) {
            fillOutput(*it, clip);
        } else {
            setDrawColour(*it);
            SDL_RenderFillRect(renderer_, &clip);
        }
    }
    return true;
}

// The upright room drawn by SDL onto a target texture and read back into the canvas's pixels.
bool DrawListRenderer::sdlCanvas(const engine::DrawList& list, Mapping& m, const SDL_Rect& canvas, bool covered,
                                 Commands shades, bool direct, const SDL_Rect& clip) {
    const int w = canvas.w, h = canvas.h;
    if (!canvas_ || canvasW_ < w || canvasH_ < h) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvasW_ = std::max(canvasW_, w);
        canvasH_ = std::max(canvasH_, h);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasW_, canvasH_);
    }
    if (!direct && (!turned_ || turnedW_ != clip.w || turnedH_ != clip.h)) {
        if (turned_) SDL_DestroyTexture(turned_);
        turnedW_ = clip.w;
        turnedH_ = clip.h;
        turned_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clip.w, clip.h);
        if (turned_) SDL_SetTextureBlendMode(turned_, SDL_BLENDMODE_NONE);
    }
    if (!canvas_ || (!direct && !turned_) || SDL_SetRenderTarget(renderer_, canvas_) != 0) {
        software_ = false;  // no canvases here: pictures are turned one by one
        return false;
    }
    const SDL_FRect port = port_;
    port_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderSetClipRect(renderer_, &canvas);
    const PixelRows out = out_;
    out_ = {};  // the canvas is a texture: SDL draws onto it
    if (!covered) {
        const SDL_Color bg = sdlColour(list.clearColour, 1);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &canvas);
    }
    draw(list.commands.begin(), shades, m);
    if (SDL_RenderReadPixels(renderer_, &canvas, SDL_PIXELFORMAT_ARGB8888, canvasPixels_.data(), w * 4) != 0)
        std::fill(canvasPixels_.begin(), canvasPixels_.end(), 0xFF000000u);
    SDL_SetRenderTarget(renderer_, nullptr);
    port_ = port;
    out_ = out;
    return true;
}

bool DrawListRenderer::sdlMayDraw() {
    if (!ownCanvas_) return true;
    spoiled_ = true;
    return false;
}

void DrawListRenderer::copy(SDL_Texture* texture, SDL_Rect src, SDL_FRect dst, double angle, SDL_FPoint centre,
                            int flip, SDL_Color tint) {
    if (src.w <= 0 || src.h <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
    if (std::fmod(angle, 360.0) == 0 && (flip == SDL_FLIP_NONE || out_.pixels)) {
        copyUpright(texture, src, dst, flip);
        return;
    }
    // Turned or mirrored: triangles. SDL's software renderer would otherwise turn a copy of the whole
    // picture (however much of it is off the port) and blend that copy in.
    const double cs = engine::dcos(angle), sn = engine::dsin(angle);  // clockwise on the screen (y down)
    const double px = dst.x + centre.x, py = dst.y + centre.y;
    const auto turned = [&](double x, double y) {
        const double dx = x - px, dy = y - py;
        return SDL_FPoint{static_cast<float>(px + dx * cs - dy * sn), static_cast<float>(py + dx * sn + dy * cs)};
    };
    float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
    for (const SDL_FPoint p : {turned(dst.x, dst.y), turned(dst.x + dst.w, dst.y), turned(dst.x, dst.y + dst.h),
                               turned(dst.x + dst.w, dst.y + dst.h)}) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (right <= port_.x || left >= port_.x + port_.w || bottom <= port_.y || top >= port_.y + port_.h) return;
    const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
    PagePixels page;
    PaintMode paint;
    if (spansCanDraw(texture, page, paint)) {
        // SDL's triangles put their corners on whole pixels (towards zero), as its upright copies do:
        // the picture moves with its first corner, so that it sits where it sat among the others.
        const SDL_FPoint corner = turned(dst.x, dst.y);
        const auto ox = static_cast<float>(static_cast<int>(corner.x) - corner.x);
        const auto oy = static_cast<float>(static_cast<int>(corner.y) - corner.y);
        const SDL_FRect moved{dst.x + ox, dst.y + oy, dst.w, dst.h};
        const SDL_FPoint pivot{static_cast<float>(px) + ox, static_cast<float>(py) + oy};
        drawTurned(out_, portRect(), page, {src, moved, angle, pivot, mirrorX, mirrorY}, paint);
        SDL_UnlockTexture(texture);
        return;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    // SDL's software triangles overflow 32 bits when a triangle's area times its texture position is
    // large (a whole background tile far into its page): big pictures go as a grid of smaller pieces.
    const double load = 4.0 * dst.w * dst.h * std::max(src.x + src.w, src.y + src.h) / (1 << 30);
    const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(load))));
    auto& v = vertices_;
    v.clear();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double fx = static_cast<double>(i) / n, fy = static_cast<double>(j) / n;
            const double tx = mirrorX ? 1 - fx : fx, ty = mirrorY ? 1 - fy : fy;
            v.push_back({turned(dst.x + fx * dst.w, dst.y + fy * dst.h), tint,
                         {static_cast<float>((src.x + tx * src.w) / tw), static_cast<float>((src.y + ty * src.h) / th)}});
        }
    auto& idx = indices_;
    idx.clear();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    if (sdlMayDraw())
        SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawListRenderer::copyUpright(SDL_Texture* texture, SDL_Rect src, SDL_FRect dst, int flip) {
    const float portRight = port_.x + port_.w, portBottom = port_.y + port_.h;
    if (dst.x >= portRight || dst.x + dst.w <= port_.x || dst.y >= portBottom || dst.y + dst.h <= port_.y) return;
    const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
    if (std::abs(dst.w - static_cast<float>(src.w)) < 1 && std::abs(dst.h - static_cast<float>(src.h)) < 1) {
        // Within a pixel of its own size: copied pixel for pixel at a whole pixel, not stretched.
        dst = {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
    } else if (dst.x < port_.x || dst.y < port_.y || dst.x + dst.w > portRight || dst.y + dst.h > portBottom) {
        // Stretched across the port's edge: only the source pixels the port shows are stretched (SDL's
        // software renderer stretches the whole picture into a copy first when it crosses the edge).
        // Mirrored, the part shown comes from the other end of the source.
        const double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
        const auto cut = [](double from, double to, int first, int count, double pixels, bool mirrored) {
            const int a = std::clamp(static_cast<int>(std::floor(from * pixels)), 0, count);
            const int b = std::clamp(static_cast<int>(std::ceil(to * pixels)), a, count);
            return std::tuple{first + (mirrored ? count - b : a), b - a, a};
        };
        const auto [sx, sw, skipX] = cut(std::max(0.0, static_cast<double>(port_.x - dst.x)),
                                         std::min<double>(dst.w, portRight - dst.x), src.x, src.w, kx, mirrorX);
        const auto [sy, sh, skipY] = cut(std::max(0.0, static_cast<double>(port_.y - dst.y)),
                                         std::min<double>(dst.h, portBottom - dst.y), src.y, src.h, ky, mirrorY);
        if (sw <= 0 || sh <= 0) return;
        dst = {static_cast<float>(dst.x + skipX / kx), static_cast<float>(dst.y + skipY / ky),
               static_cast<float>(sw / kx), static_cast<float>(sh / ky)};
        src = {sx, sy, sw, sh};
    }
    // A picture drawn down from the finer pages, or an opaque one stretched without blending or tint,
    // takes SDL's own linear stretch, which is faster at those than the spans.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    const bool drawnDown = dst.w < src.w * 0.75F || dst.h < src.h * 0.75F;
    if (flip == SDL_FLIP_NONE && !ownCanvas_ && (static_cast<int>(dst.w) != src.w || static_cast<int>(dst.h) != src.h) &&
        (drawnDown || (SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE &&
                       SDL_GetTextureColorMod(texture, &r, &g, &b) == 0 && SDL_GetTextureAlphaMod(texture, &a) == 0 &&
                       (r & g & b & a) == 255))) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    PagePixels page;
    PaintMode paint;
    if (spansCanDraw(texture, page, paint)) {
        // On whole pixels, as SDL's software renderer puts a copy's rectangle.
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        if (flip == SDL_FLIP_NONE && whole.w == src.w && whole.h == src.h)
            drawAtSize(out_, portRect(), page, src, whole.x, whole.y, paint);
        else
            stretched_.draw(out_, portRect(), page, src, whole, paint, mirrorX, mirrorY);
        SDL_UnlockTexture(texture);
        return;
    }
    if (!sdlMayDraw()) return;
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool DrawListRenderer::coversPort(const engine::DrawCommand& c) {
    AtlasTextures::Frame f;
    return c.type == engine::DrawCommand::Type::Background && !c.screen && c.tileX && c.tileY && textures_ &&
           textures_->frame(c.sprite, 0, f) && f.opaque && c.alpha >= 1 && c.blend == engine::Blend::Normal &&
           (c.colour & 0xFFFFFF) == 0xFFFFFF;
}

void DrawListRenderer::sprite(const engine::DrawCommand& c, const Mapping& m) {
    AtlasTextures::Frame f;
    if (!textures_ || !textures_->frame(c.sprite, c.frame, f) || c.alpha <= 0) return;
    const auto& info = sprites_.info(c.sprite);
    const double ax = std::abs(c.xscale), ay = std::abs(c.yscale);
    if (ax == 0 || ay == 0) return;
    const SDL_FPoint p = m.map(c.x, c.y);
    // The origin mirrors with the picture, so a mirrored ship still sits on its own position.
    const double ox = (c.xscale < 0 ? info.width - info.originX : info.originX) * ax * m.sx();
    const double oy = (c.yscale < 0 ? info.height - info.originY : info.originY) * ay * m.sy();
    const SDL_FRect dst{static_cast<float>(p.x - ox), static_cast<float>(p.y - oy),
                        static_cast<float>(info.width * ax * m.sx()), static_cast<float>(info.height * ay * m.sy())};
    const SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    const SDL_Rect src{f.rect->x, f.rect->y, f.rect->w, f.rect->h};
    const int flip = (c.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (c.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    const SDL_Color tint = sdlColour(c.colour, c.alpha);
    SDL_SetTextureColorMod(f.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(f.texture, tint.a);
    setBlend(f.texture, c.blend);
    copy(f.texture, src, dst, m.turn() - c.angle, centre, flip, tint);
}

void DrawListRenderer::spritePart(const engine::DrawCommand& c, const Mapping& m) {
    AtlasTextures::Frame f;
    if (!textures_ || !textures_->frame(c.sprite, c.frame, f) || c.alpha <= 0) return;
    const auto& info = sprites_.info(c.sprite);
    // The part, in frame pixels, kept inside the frame.
    const double left = std::clamp(c.partLeft, 0.0, info.width), top = std::clamp(c.partTop, 0.0, info.height);
    const double width = std::clamp(c.partWidth, 0.0, info.width - left);
    const double height = std::clamp(c.partHeight, 0.0, info.height - top);
    const double ax = std::abs(c.xscale), ay = std::abs(c.yscale);
    if (width <= 0 || height <= 0 || ax == 0 || ay == 0) return;
    const double kx = f.rect->w / info.width, ky = f.rect->h / info.height;
    const SDL_Rect src{f.rect->x + static_cast<int>(std::lround(left * kx)), f.rect->y + static_cast<int>(std::lround(top * ky)),
                       std::max(1, static_cast<int>(std::lround(width * kx))),
                       std::max(1, static_cast<int>(std::lround(height * ky)))};
    const SDL_FPoint p = m.map(c.x, c.y);
    const double w = width * ax * m.sx(), h = height * ay * m.sy();
    // The part's top-left corner sits at the position; a negative scale mirrors it back over it.
    const double ox = c.xscale < 0 ? w : 0, oy = c.yscale < 0 ? h : 0;
    const SDL_FRect dst{static_cast<float>(p.x - ox), static_cast<float>(p.y - oy), static_cast<float>(w),
                        static_cast<float>(h)};
    const SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    const int flip = (c.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (c.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    const SDL_Color tint = sdlColour(c.colour, c.alpha);
    SDL_SetTextureColorMod(f.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(f.texture, tint.a);
    setBlend(f.texture, c.blend);
    copy(f.texture, src, dst, m.turn(), centre, flip, tint);
}

void DrawListRenderer::background(const engine::DrawCommand& c, const Mapping& m) {
    AtlasTextures::Frame f;
    if (!textures_ || !textures_->frame(c.sprite, 0, f) || c.alpha <= 0) return;
    const auto& info = sprites_.info(c.sprite);
    const double w = info.width, h = info.height;
    const engine::Rect seen = m.visible();
    // The copies that cover what the port shows, starting from the one at the layer's position.
    const double x0 = c.tileX ? c.x + std::floor((seen.left - c.x) / w) * w : c.x;
    const double y0 = c.tileY ? c.y + std::floor((seen.top - c.y) / h) * h : c.y;
    const double x1 = c.tileX ? seen.right : c.x + w / 2;
    const double y1 = c.tileY ? seen.bottom : c.y + h / 2;
    const SDL_Color tint = sdlColour(c.colour, c.alpha);
    SDL_SetTextureColorMod(f.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(f.texture, tint.a);
    setBlend(f.texture, c.blend);
    // An opaque picture at full strength is copied, not blended: the same pixels, far faster.
    if (f.opaque && c.alpha >= 1 && c.blend == engine::Blend::Normal && (c.colour & 0xFFFFFF) == 0xFFFFFF)
        SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect src{f.rect->x, f.rect->y, f.rect->w, f.rect->h};
    const bool upright = std::fmod(m.turn(), 360.0) == 0;
    for (double ty = y0; ty < y1; ty += h)
        for (double tx = x0; tx < x1; tx += w) {
            const SDL_FPoint a = m.map(tx, ty);
            if (upright) {
                // Whole output pixels on both edges, so neighbouring copies meet without a seam.
                const SDL_FPoint b = m.map(tx + w, ty + h);
                const float l = std::round(a.x), t = std::round(a.y);
                const SDL_FRect dst{l, t, std::round(b.x) - l, std::round(b.y) - t};
                copyUpright(f.texture, src, dst);
            } else {
                // Turned copies (the screen shake) overlap by a pixel: their edges are not on whole
                // pixels, and a crack would show the clear colour through the level.
                const SDL_FRect dst{a.x, a.y, static_cast<float>(w * m.sx() + 1), static_cast<float>(h * m.sy() + 1)};
                copy(f.texture, src, dst, m.turn(), SDL_FPoint{0, 0}, SDL_FLIP_NONE, tint);
            }
        }
}

void DrawListRenderer::rect(const engine::DrawCommand& c, const Mapping& m) {
    const double l = std::min(c.x, c.x2), r = std::max(c.x, c.x2), t = std::min(c.y, c.y2), b = std::max(c.y, c.y2);
    const std::array<SDL_FPoint, 4> corners{m.map(l, t), m.map(r, t), m.map(r, b), m.map(l, b)};
    const bool upright = std::fmod(m.turn(), 360.0) == 0;
    if (c.outline) {
        const std::array<SDL_FPoint, 5> loop{corners[0], corners[1], corners[2], corners[3], corners[0]};
        lines(c, loop.data(), static_cast<int>(loop.size()));
        return;
    }
    if ((!upright || !out_.pixels) && !sdlMayDraw()) return;
    if (upright) {
        const SDL_FRect r{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
        if (out_.pixels) {
            // Onto the output's pixels, on the whole pixels SDL's software fill would cover.
            const SDL_Rect whole{static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.w)),
                                 std::max(1, static_cast<int>(r.h))};
            fillOutput(c, whole);
            return;
        }
        // Upright rectangles take the renderer's own fill, which blends alike on every renderer.
        setDrawColour(c);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    setBlend(nullptr, c.blend);
    const SDL_Color col = sdlColour(c.colour, c.alpha);
    std::array<SDL_Vertex, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = {corners[i], col, {0, 0}};
    const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, idx.data(), 6);
}

void DrawListRenderer::line(const engine::DrawCommand& c, const Mapping& m) {
    const double pad = c.width / 2 + 1;
    if (m.misses(std::min(c.x, c.x2) - pad, std::min(c.y, c.y2) - pad, std::max(c.x, c.x2) + pad,
                 std::max(c.y, c.y2) + pad))
        return;
    const SDL_FPoint a = m.map(c.x, c.y), b = m.map(c.x2, c.y2);
    // A thick line is hairlines side by side, one screen pixel apart across its shorter axis, so
    // they fill a solid band without gaps: plain lines blend alike on every renderer, where
    // triangles lose additive blending on the software one.
    const int n = std::max(1, static_cast<int>(std::lround(c.width * std::max(m.sx(), m.sy()))));
    const bool flat = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    for (int i = 0; i < n; ++i) {
        const auto o = static_cast<float>(i - (n - 1) / 2.0);
        const float ox = flat ? 0 : o, oy = flat ? o : 0;
        const std::array<SDL_FPoint, 2> ends{SDL_FPoint{a.x + ox, a.y + oy}, SDL_FPoint{b.x + ox, b.y + oy}};
        lines(c, ends.data(), 2);
    }
}

void DrawListRenderer::lines(const engine::DrawCommand& c, const SDL_FPoint* points, int count) {
    if (!out_.pixels) {
        if (!sdlMayDraw()) return;
        setDrawColour(c);
        SDL_RenderDrawLinesF(renderer_, points, count);
        return;
    }
    // As SDL draws them on the software renderer: the ends on whole pixels (towards zero), each
    // segment leaving out its last pixel (the next one's first) but the last segment's.
    const SDL_Color col = sdlColour(c.colour, c.alpha);
    const PixelBlend blend = c.blend == engine::Blend::Add ? PixelBlend::Add : PixelBlend::Over;
    SDL_RenderFlush(renderer_);
    const auto whole = [](float v) { return static_cast<int>(v); };
    for (int i = 0; i + 1 < count; ++i)
        drawLine(out_, portRect(), whole(points[i].x), whole(points[i].y), whole(points[i + 1].x), whole(points[i + 1].y),
                 c.colour & 0xFFFFFF, col.a, blend, i + 2 == count);
}

void DrawListRenderer::circle(const engine::DrawCommand& c, const Mapping& m) {
    const double r = std::abs(c.x2);
    if (m.misses(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1)) return;
    if (c.outline) {
        const int n = std::clamp(static_cast<int>(r * std::max(m.sx(), m.sy())), 16, 96);
        std::vector<SDL_FPoint> rim(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / n;
            rim[static_cast<std::size_t>(i)] = m.map(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        lines(c, rim.data(), n + 1);
        return;
    }
    // Filled as one row of pixels after another: plain rectangles blend alike on every renderer,
    // where triangles lose additive blending on the software one.
    setDrawColour(c);
    const SDL_FPoint centre = m.map(c.x, c.y);
    const double rx = r * m.sx(), ry = r * m.sy();
    if (rx <= 0 || ry <= 0) return;
    auto& rows = rows_;
    rows.clear();
    for (int y = static_cast<int>(std::floor(centre.y - ry)); y <= static_cast<int>(std::ceil(centre.y + ry)); ++y) {
        const double dy = (y + 0.5 - centre.y) / ry;
        if (std::abs(dy) >= 1) continue;
        const double half = rx * std::sqrt(1 - dy * dy);
        rows.push_back({static_cast<float>(centre.x - half), static_cast<float>(y), static_cast<float>(2 * half), 1});
    }
    if (out_.pixels) {
        // Onto the output's pixels, each row on the whole pixels SDL's software fill would cover.
        for (const SDL_FRect& r : rows)
            fillOutput(c, {static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.w)), 1});
        return;
    }
    if (!sdlMayDraw()) return;
    SDL_RenderFillRectsF(renderer_, rows.data(), static_cast<int>(rows.size()));
}

bool DrawListRenderer::bakedText(const engine::DrawCommand& c, const Mapping& m) {
    const auto it = fonts_.find(c.font);
    if (!textures_ || it == fonts_.end()) return false;
    const BakedFont& f = it->second;
    std::vector<std::string> lines(1);
    for (char ch : c.text) {
        if (ch == '\n') lines.emplace_back();
        else if (f.glyph(ch) < 0) return false;
        else lines.back().push_back(ch);
    }
    // Glyph sizes are room pixels; on the overlay they keep the size they have in the room.
    const double unit = c.screen ? m.pw / m.vw : 1;
    const double kx = std::abs(c.xscale) * unit, ky = std::abs(c.yscale) * unit;
    if (kx == 0 || ky == 0) return true;
    const double lineH = f.height * ky;
    const double blockH = lineH * static_cast<double>(lines.size());
    double top = 0;
    if (c.valign == engine::VAlign::Middle) top = -blockH / 2;
    if (c.valign == engine::VAlign::Bottom) top = -blockH;
    const double cs = engine::dcos(c.angle), sn = engine::dsin(c.angle);
    const SDL_FPoint corner{0, 0};
    const SDL_Color tint = sdlColour(c.colour, c.alpha);
    const double atlasScale = textures_->scale();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        double width = 0;
        for (char ch : lines[li]) width += f.advance[static_cast<std::size_t>(f.glyph(ch))] * kx;
        double pen = 0;
        if (c.halign == engine::HAlign::Centre) pen = -width / 2;
        if (c.halign == engine::HAlign::Right) pen = -width;
        for (char ch : lines[li]) {
            const int k = f.glyph(ch);
            AtlasTextures::Frame fr;
            if (textures_->frame(f.picture, k, fr)) {
                const double dx = pen - f.originX * kx, dy = top + static_cast<double>(li) * lineH;
                const SDL_FPoint p = m.map(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
                const SDL_Rect src{fr.rect->x, fr.rect->y, fr.rect->w, fr.rect->h};
                const SDL_FRect dst{p.x, p.y, static_cast<float>(fr.rect->w / atlasScale * kx * m.sx()),
                                    static_cast<float>(fr.rect->h / atlasScale * ky * m.sy())};
                SDL_SetTextureColorMod(fr.texture, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(fr.texture, tint.a);
                setBlend(fr.texture, c.blend);
                copy(fr.texture, src, dst, m.turn() - c.angle, corner, SDL_FLIP_NONE, tint);
            }
            pen += f.advance[static_cast<std::size_t>(k)] * kx;
        }
    }
    return true;
}

void DrawListRenderer::text(const engine::DrawCommand& c, const Mapping& m) {
    if (c.text.empty() || c.alpha <= 0 || bakedText(c, m) || !font_) return;
    const double cell = (c.screen ? kFontCellRoom / 2 : kFontCellRoom) * std::abs(c.xscale);
    const double cellY = (c.screen ? kFontCellRoom / 2 : kFontCellRoom) * std::abs(c.yscale);
    if (cell == 0 || cellY == 0) return;
    const auto lines = textLines(c.text);
    const double lineH = kGlyphLineHeight * cellY;
    const double blockH = (static_cast<double>(lines.size()) - 1) * lineH + kGlyphH * cellY;
    double top = 0;
    if (c.valign == engine::VAlign::Middle) top = -blockH / 2;
    if (c.valign == engine::VAlign::Bottom) top = -blockH;

    const SDL_Color tint = sdlColour(c.colour, c.alpha);
    SDL_SetTextureColorMod(font_, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(font_, tint.a);
    setBlend(font_, c.blend);
    const double cs = engine::dcos(c.angle), sn = engine::dsin(c.angle);
    const SDL_FPoint corner{0, 0};
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& s = lines[li];
        const double width = s.empty() ? 0 : (static_cast<double>(s.size()) * kGlyphAdvance - 1) * cell;
        double left = 0;
        if (c.halign == engine::HAlign::Centre) left = -width / 2;
        if (c.halign == engine::HAlign::Right) left = -width;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int ch = static_cast<unsigned char>(s[i]) - 32;
            if (ch <= 0 || ch >= 95) continue;  // space and controls draw nothing
            // The glyph's corner, offset from the anchor and turned with the text.
            const double dx = left + static_cast<double>(i) * kGlyphAdvance * cell;
            const double dy = top + static_cast<double>(li) * lineH;
            const SDL_FPoint p = m.map(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
            const SDL_Rect src{(ch % kFontCols) * kFontCellW + 1, (ch / kFontCols) * kFontCellH + 1, kGlyphW, kGlyphH};
            const SDL_FRect dst{p.x, p.y, static_cast<float>(kGlyphW * cell * m.sx()),
                                static_cast<float>(kGlyphH * cellY * m.sy())};
            copy(font_, src, dst, m.turn() - c.angle, corner, SDL_FLIP_NONE, tint);
        }
    }
}

}  // namespace sdl
