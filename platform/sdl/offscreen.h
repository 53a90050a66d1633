// Drawing frames without a window: SDL's software renderer on a surface, through the same drawing
// code as the desktop window. Needs no display (works with SDL_VIDEODRIVER=dummy or none at all).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace sdl {

class AtlasTextures;
class DrawListRenderer;

class OffscreenRenderer : public engine::TextureCache {
public:
    // `atlasFolder` is the baked atlas root (holding "0.5", "1.0", ...); the scale that suits
    // `scale` x the display (its pixels to the view's room pixels) is used. Frames are portW * scale x portH * scale pixels. Without a
    // baked atlas, pictures are left out and everything else is drawn (see ok()).
    OffscreenRenderer(const engine::SpriteLibrary& sprites, std::string atlasFolder, int scale = 1);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the list and writes it as a PNG; false (with the reason in error()) when it cannot.
    bool renderPng(const engine::DrawList& list, const std::string& pngFile);
    // Draws the list; the surface stays valid until the next call.
    SDL_Surface* render(const engine::DrawList& list);

    // The world's texture requests (put the renderer in the world's Services) go to the atlas.
    void releaseAll() override;
    void warm(engine::SpriteId sprite) override;
    [[nodiscard]] bool hasAtlas() const { return atlas_ != nullptr; }
    // The atlas scale's folder that the last frame was drawn from ("" without an atlas).
    [[nodiscard]] const std::string& atlasScaleFolder() const { return scaleFolder_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void prepare(int w, int h, double roomToOut);

    const engine::SpriteLibrary& sprites_;
    std::string atlasFolder_;
    std::string scaleFolder_;
    int scale_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<AtlasTextures> atlas_;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::string error_;
};

}  // namespace sdl
