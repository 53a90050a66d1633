// Renders an engine::DrawList through an SDL_Renderer: the window and the off-screen screenshots
// share this code, so a screenshot shows exactly what the window would.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"
#include "platform/sdl/picture_spans.h"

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

    // The surface a renderer made by SDL_CreateSoftwareRenderer draws onto: pictures and shapes are
    // then drawn onto its pixels directly, past SDL's general per-pixel path.
    // A software renderer of a window finds the window's surface itself.
    void drawOnto(SDL_Surface* surface) { surface_ = surface; }

    // Clears the whole target to black, then draws the list's port, clipped to it, at `place`.
    void render(const engine::DrawList& list, const PortPlacement& place);

private:
    struct Mapping;
    using Commands = std::vector<engine::DrawCommand>::const_iterator;
    void draw(Commands from, Commands to, Mapping& m);
    bool turnedRoom(const engine::DrawList& list, const Mapping& turned, const SDL_Rect& clip, bool covered,
                    Commands overlay);
    bool sdlCanvas(const engine::DrawList& list, Mapping& m, const SDL_Rect& canvas, bool covered, Commands shades,
                   bool direct, const SDL_Rect& clip);
    // False (and the renderer's own canvas given up) when SDL would draw onto the renderer's own canvas.
    bool sdlMayDraw();
    void sprite(const engine::DrawCommand& c, const Mapping& m);
    void spritePart(const engine::DrawCommand& c, const Mapping& m);
    void background(const engine::DrawCommand& c, const Mapping& m);
    void rect(const engine::DrawCommand& c, const Mapping& m);
    void line(const engine::DrawCommand& c, const Mapping& m);
    void circle(const engine::DrawCommand& c, const Mapping& m);
    // Hairlines from point to point (output pixels) in the command's colour and blending.
    void lines(const engine::DrawCommand& c, const SDL_FPoint* points, int count);
    void text(const engine::DrawCommand& c, const Mapping& m);
    bool bakedText(const engine::DrawCommand& c, const Mapping& m);
    // Draws `src` of a texture into `dst` (output pixels) tinted by `tint`, mirrored by `flip` and then
    // turned `angle` degrees clockwise about `centre` (from dst's corner), as SDL_RenderCopyExF would;
    // the texture's blending is the caller's to set.
    void copy(SDL_Texture* texture, SDL_Rect src, SDL_FRect dst, double angle, SDL_FPoint centre, int flip,
              SDL_Color tint);
    // Upright, mirrored as `flip` asks; mirrored only where the spans can draw it.
    void copyUpright(SDL_Texture* texture, SDL_Rect src, SDL_FRect dst, int flip = SDL_FLIP_NONE);
    // The output's pixels, when pictures can be drawn onto them directly this frame.
    [[nodiscard]] PixelRows target();
    // The texture's pixels (locked: the caller unlocks) and the way SDL would paint them, when the
    // spans can draw them; SDL's queued drawing is done first, so that they land over it.
    bool spansCanDraw(SDL_Texture* texture, PagePixels& page, PaintMode& paint);
    [[nodiscard]] SDL_Rect portRect() const;
    // The command's colour over the whole pixels of `whole` (inside the port), on the output's pixels.
    void fillOutput(const engine::DrawCommand& c, const SDL_Rect& whole);
    // True when the command is a background that leaves nothing of what is beneath it to be seen.
    bool coversPort(const engine::DrawCommand& c);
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
    std::vector<SDL_Vertex> vertices_;  // a turned picture's triangles, kept between pictures
    std::vector<int> indices_;
    SDL_FRect port_{};
    SDL_Surface* surface_ = nullptr;
    PixelRows out_;  // the pixels drawn onto directly, or none
    StretchedPictures stretched_;  // small pictures drawn large, kept stretched from frame to frame
    // A turned view on the software renderer: the room drawn upright, read back and turned.
    bool software_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    SDL_Texture* turned_ = nullptr;
    int turnedW_ = 0, turnedH_ = 0;
    std::vector<Uint32> canvasPixels_;             // the upright room around the port, this frame
    bool ownCanvas_ = false;                       // drawing onto canvasPixels_ with the spans alone
    bool spoiled_ = false;                         // ... and something needed SDL
};

}  // namespace sdl
