// Renders an engine::DrawList through an SDL_Renderer: the window and the off-screen screenshots
// share this code, so a screenshot shows exactly what the window would.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"

namespace sdl {

// Where the display port lands on the render target: output pixel = origin + displayPixel * pixels.
struct PortPlacement {
    double x = 0, y = 0;
    double pixels = 1;  // output pixels per display pixel
};

// The largest placement of a portW x portH port inside an outW x outH target, centred, keeping its
// shape (letterbox or pillarbox bars around it).
PortPlacement fitPort(double portW, double portH, int outW, int outH);

class DrawListRenderer {
public:
    // `textures` may be null: pictures are then skipped and everything else is drawn.
    DrawListRenderer(SDL_Renderer* renderer, const engine::SpriteLibrary& sprites, AtlasTextures* textures);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Text in a font of the book is drawn with its baked glyphs; any other text (or text with a
    // character the font lacks) with the built-in font.
    void setFonts(FontBook fonts) { fonts_ = std::move(fonts); }

    // Clears the whole target to black, then draws the list's port, clipped to it, at `place`.
    void render(const engine::DrawList& list, const PortPlacement& place);

private:
    struct Mapping;
    void sprite(const engine::DrawCommand& c, const Mapping& m);
    void spritePart(const engine::DrawCommand& c, const Mapping& m);
    void background(const engine::DrawCommand& c, const Mapping& m);
    void rect(const engine::DrawCommand& c, const Mapping& m);
    void line(const engine::DrawCommand& c, const Mapping& m);
    void circle(const engine::DrawCommand& c, const Mapping& m);
    void text(const engine::DrawCommand& c, const Mapping& m);
    bool bakedText(const engine::DrawCommand& c, const Mapping& m);
    void setBlend(SDL_Texture* texture, engine::Blend blend);
    void setDrawColour(const engine::DrawCommand& c);

    SDL_Renderer* renderer_;
    const engine::SpriteLibrary& sprites_;
    AtlasTextures* textures_;
    SDL_Texture* font_ = nullptr;  // the built-in glyphs, one white cell per character
    FontBook fonts_;
    SDL_BlendMode subtract_;
    bool subtractWorks_ = true;
    std::vector<SDL_FRect> rows_;  // a filled disk's rows, kept between disks
};

}  // namespace sdl
