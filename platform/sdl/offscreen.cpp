/*
 * Draws a frame into a surface in memory and can write that surface out as a PNG. Each frame's
 * size and atlas folder decide whether the surface, renderer, atlas textures and drawer are kept
 * or all rebuilt; none exists before the first frame. An atlas or font failure is recorded and
 * drawing goes on, while a missing surface or renderer gives a null frame.
 */
#include "platform/sdl/offscreen.h"

#include <cmath>
#include <filesystem>

#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/draw_renderer.h"
#include "platform/sdl/png_file.h"

namespace sdl {

OffscreenRenderer::OffscreenRenderer(const engine::SpriteLibrary& sprites, std::string atlasFolder, int scale)
    : sprites_(sprites), atlasFolder_(std::move(atlasFolder)), scale_(std::max(1, scale)) {}

OffscreenRenderer::~OffscreenRenderer() {
    // Users go before what they use: the drawer, the textures, their renderer, then the surface it
    // draws onto. Left to the members' own destructors, the first two would outlive the renderer.
    drawer_.reset();
    atlas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::prepare(int w, int h, double roomToOut) {
    // The pictures a display of this size is drawn from, as the window chooses them: a phone with
    // more pixels to the room pixel takes the finer ones.
    const std::string folder = atlasFolder_.empty() ? "" : art::chooseScaleFolder(atlasFolder_, roomToOut);
    if (surface_ && surface_->w == w && surface_->h == h && folder == scaleFolder_) return;
    scaleFolder_ = folder;
    // Textures belong to their renderer: a new size starts over with a new one.
    drawer_.reset();
    atlas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // A failed surface below returns early, and render() must then find null here, not the
    // destroyed renderer.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    if (!atlasFolder_.empty()) {
        if (!folder.empty()) {
            try {
                atlas_ = std::make_unique<AtlasTextures>(renderer_, sprites_, art::AtlasIndex::load(folder));
            } catch (const std::exception& e) {
                error_ = e.what();
            }
        } else {
            error_ = atlasFolder_ + ": holds no baked atlas";
        }
    }
    drawer_ = std::make_unique<DrawListRenderer>(renderer_, sprites_, atlas_.get());
    drawer_->drawOnto(surface_);
    try {
        drawer_->setFonts(loadFontBook(fontBookBeside(atlasFolder_)));
    } catch (const std::exception& e) {
        error_ = e.what();
    }
}

SDL_Surface* OffscreenRenderer::render(const engine::DrawList& list) {
    // At least one pixel, even for an empty port; 480 at scale 2 gives 960.
    const int w = std::max(1, static_cast<int>(std::lround(list.portW * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(list.portH * scale_)));
    // Room pixels to output pixels: half a room pixel a pixel at 480 x 720.
    prepare(w, h, scale_ * list.portW / std::max(1.0, list.viewW));
    if (!renderer_ || !drawer_) return nullptr;
    drawer_->render(list, fitPort(list.portW, list.portH, w, h));
    // Carries out any drawing SDL still has queued, so the surface holds the finished frame.
    SDL_RenderPresent(renderer_);
    return surface_;
}

bool OffscreenRenderer::renderPng(const engine::DrawList& list, const std::string& pngFile) {
    SDL_Surface* s = render(list);
    if (!s) return false;
    const auto parent = std::filesystem::path(pngFile).parent_path();
    // Keeps create_directories from throwing; a folder that could not be made shows up when
    // savePng fails.
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    if (!savePng(s, pngFile, why)) {
        error_ = pngFile + ": cannot be written: " + why;
        return false;
    }
    return true;
}

void OffscreenRenderer::releaseAll() {
    if (atlas_) atlas_->releaseAll();
}

// Without an atlas, as before the first frame, the request is dropped, not remembered.
void OffscreenRenderer::warm(engine::SpriteId sprite) {
    if (atlas_) atlas_->warm(sprite);
}

}  // namespace sdl
