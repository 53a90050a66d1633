#include "platform/sdl/atlas_textures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>

#include "atlas/page_file.h"

namespace sdl {

AtlasTextures::AtlasTextures(SDL_Renderer* renderer, const engine::SpriteLibrary& sprites, art::AtlasIndex index)
    : renderer_(renderer), sprites_(sprites), index_(std::move(index)), pages_(index_.pages.size(), nullptr),
      pageFailed_(index_.pages.size(), false), fetches_(index_.pages.size()), pageEpoch_(index_.pages.size(), 0) {}

AtlasTextures::~AtlasTextures() { releaseAll(); }

void AtlasTextures::dropFetches() {
    for (auto& f : fetches_)
        if (f) {
            f->worker.join();
            f.reset();
        }
}

int AtlasTextures::prefetchedPages() const {
    int n = 0;
    for (const auto& f : fetches_) n += f != nullptr;
    return n;
}

void AtlasTextures::releaseAll() {
    dropFetches();
    for (auto& t : pages_)
        if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
}

int AtlasTextures::loadedPages() const {
    int n = 0;
    for (auto* t : pages_) n += t != nullptr;
    return n;
}

void AtlasTextures::resetPageUse() {
    use_ = {};
    lastPage_ = -1;
    ++useEpoch_;
}

const art::AtlasPicture* AtlasTextures::picture(engine::SpriteId sprite) {
    if (!sprites_.valid(sprite)) return nullptr;
    const auto i = static_cast<std::size_t>(sprite);
    if (i >= bySprite_.size()) {
        bySprite_.resize(sprites_.size(), nullptr);
        looked_.resize(sprites_.size(), false);
    }
    if (!looked_[i]) {
        looked_[i] = true;
        bySprite_[i] = index_.find(sprites_.info(sprite).name);
        // A picture the manifests know but the atlas lacks means a stale bake: say so once.
        if (!bySprite_[i])
            std::cerr << "kestrava: picture \"" << sprites_.info(sprite).name << "\" is not in the atlas "
                      << index_.folder << " (re-run the build)\n";
    }
    return bySprite_[i];
}

namespace {

// The pixel format pages are uploaded in. SDL's software renderer blends a picture fastest when it
// has the target's own channel order (ARGB, the window's and the screenshots'); any other order is
// swapped pixel by pixel at every draw. Graphics cards take the decoded RGBA bytes as they are.
// Zero when the renderer takes neither (the caller then goes through a surface).
Uint32 pageFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return 0;
    const auto takes = [&](Uint32 format) {
        return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
               info.texture_formats + info.num_texture_formats;
    };
    if ((info.flags & SDL_RENDERER_SOFTWARE) && takes(SDL_PIXELFORMAT_ARGB8888)) return SDL_PIXELFORMAT_ARGB8888;
    if (takes(SDL_PIXELFORMAT_RGBA32)) return SDL_PIXELFORMAT_RGBA32;
    return 0;
}

}  // namespace

// A page straight into a texture a band of rows at a time, so that a full 2048 x 2048 page never
// has its decoded copy beside the texture (that doubled the memory a page takes while it loads).
// On the way it notes which of the page's frames have no see-through pixel, so that they can be
// drawn without blending. Null when the renderer cannot take the bands (the caller then goes
// through a surface).
SDL_Texture* AtlasTextures::loadInBands(int n, const PageSource& read, std::string& error) {
    const Uint32 format = pageFormat(renderer_);
    if (format == 0) return nullptr;
    std::vector<const art::AtlasFrame*> frames;  // this page's, each still without a see-through pixel
    for (const auto& [name, pic] : index_.pictures)
        for (const auto& f : pic.frames)
            if (f.page == n && f.w > 0 && f.h > 0) frames.push_back(&f);
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint8_t> converted;
    art::PngBandReader reader;
    reader.begin = [&](int w, int h) {
        width = w;
        height = h;
        // On the software renderer a streaming page lends its pixels to the renderer's own spans
        // (platform/sdl/picture_spans.h) without a copy; it draws as fast as a static one.
        const int access = format == SDL_PIXELFORMAT_ARGB8888 ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        texture = SDL_CreateTexture(renderer_, format, access, w, h);
        if (!texture) error = SDL_GetError();
        return texture != nullptr;
    };
    reader.band = [&](int y, int rows, const std::uint8_t* rgba) {
        const auto stride = static_cast<std::size_t>(width) * 4;
        std::erase_if(frames, [&](const art::AtlasFrame* f) {
            const int top = std::max(y, f->y), bottom = std::min(y + rows, f->y + f->h);
            const int left = std::clamp(f->x, 0, width), right = std::clamp(f->x + f->w, 0, width);
            for (int r = top; r < bottom; ++r) {
                const std::uint8_t* row = rgba + static_cast<std::size_t>(r - y) * stride;
                for (int x = left; x < right; ++x)
                    if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) return true;
            }
            return false;
        });
        const std::uint8_t* pixels = rgba;
        if (format != SDL_PIXELFORMAT_RGBA32) {
            converted.resize(stride * static_cast<std::size_t>(rows));
            if (SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format, converted.data(),
                                  width * 4) != 0) {
                error = SDL_GetError();
                return false;
            }
            pixels = converted.data();
        }
        const SDL_Rect band{0, y, width, rows};
        if (SDL_UpdateTexture(texture, &band, pixels, width * 4) == 0) return true;
        error = SDL_GetError();
        return false;
    };
    std::string readError;
    if (!read(reader, readError)) {
        if (error.empty()) error = readError;
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    // A frame reaching past the page's rows was never seen whole.
    for (const auto* f : frames)
        if (f->y >= 0 && f->y + f->h <= height && f->x >= 0 && f->x + f->w <= width) opaque_.insert(f);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

namespace {

// The whole page as a surface, for a renderer that takes its textures in other formats.
SDL_Surface* loadSurface(const AtlasTextures::PageSource& read, std::string& error) {
    SDL_Surface* surface = nullptr;
    art::PngBandReader reader;
    reader.begin = [&](int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) error = SDL_GetError();
        return surface != nullptr;
    };
    reader.band = [&](int y, int rows, const std::uint8_t* rgba) {
        const std::size_t row = static_cast<std::size_t>(surface->w) * 4;
        for (int r = 0; r < rows; ++r)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y + r) * surface->pitch,
                        rgba + static_cast<std::size_t>(r) * row, row);
        return true;
    };
    std::string readError;
    if (!read(reader, readError)) {
        if (error.empty()) error = readError;
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

SDL_Texture* AtlasTextures::page(int n) {
    if (n < 0 || n >= static_cast<int>(pages_.size())) return nullptr;
    auto i = static_cast<std::size_t>(n);
    if (pages_[i] || pageFailed_[i]) return pages_[i];
    const std::string file = (std::filesystem::path(index_.folder) / index_.pages[i].file).string();
    std::string error;
    PageSource read = [&file](const art::PngBandReader& reader, std::string& why) {
        return art::readPageBands(file, 64, reader, why);
    };
    // A page read ahead comes from its thread's pixels, once the thread is done; one whose reading
    // failed is read again here, and says why if it fails again.
    std::unique_ptr<Fetch> fetched = std::move(fetches_[i]);
    if (fetched) {
        fetched->worker.join();
        if (fetched->ok)
            read = [&fetched](const art::PngBandReader& reader, std::string& why) {
                const Fetch& f = *fetched;
                why = "reading stopped";
                if (!reader.begin(f.width, f.height)) return false;
                // In bands, as from the file, so that nothing on the way needs a second whole page.
                const std::size_t row = static_cast<std::size_t>(f.width) * 4;
                for (int y = 0; y < f.height; y += 64)
                    if (!reader.band(y, std::min(64, f.height - y), f.rgba.data() + static_cast<std::size_t>(y) * row))
                        return false;
                why.clear();
                return true;
            };
    }
    pages_[i] = loadInBands(n, read, error);
    if (!pages_[i] && error.empty()) {
        SDL_Surface* surface = loadSurface(read, error);
        if (surface) {
            pages_[i] = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (!pages_[i]) error = std::string("cannot become a texture: ") + SDL_GetError();
        }
    }
    if (!pages_[i]) {
        std::cerr << "kestrava: " << (error.find(file) == 0 ? error : file + ": " + error) << "\n";
        pageFailed_[i] = true;
        return nullptr;
    }
    SDL_SetTextureScaleMode(pages_[i], SDL_ScaleModeLinear);
    return pages_[i];
}

void AtlasTextures::prefetch(engine::SpriteId sprite) {
#ifdef __EMSCRIPTEN__
    // A browser page has one thread: the first draw loads the page.
    (void)sprite;
    return;
#endif
    const auto* pic = picture(sprite);
    if (!pic) return;
    for (const auto& f : pic->frames) {
        const auto i = static_cast<std::size_t>(f.page);
        if (i >= pages_.size() || pages_[i] || pageFailed_[i] || fetches_[i]) continue;
        auto fetch = std::make_unique<Fetch>();
        Fetch* into = fetch.get();
        const std::string file = (std::filesystem::path(index_.folder) / index_.pages[i].file).string();
        into->worker = std::thread([into, file] {
            art::PngBandReader reader;
            reader.begin = [into](int w, int h) {
                into->width = w;
                into->height = h;
                into->rgba.resize(static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h));
                return true;
            };
            reader.band = [into](int y, int rows, const std::uint8_t* rgba) {
                const std::size_t row = static_cast<std::size_t>(into->width) * 4;
                std::memcpy(into->rgba.data() + static_cast<std::size_t>(y) * row, rgba, static_cast<std::size_t>(rows) * row);
                return true;
            };
            into->ok = art::readPageBands(file, 256, reader, into->error);
            if (!into->ok) into->rgba = {};
            into->done = true;
        });
        fetches_[i] = std::move(fetch);
    }
}

void AtlasTextures::takeReadAhead() {
    for (std::size_t i = 0; i < fetches_.size(); ++i)
        if (fetches_[i] && fetches_[i]->done) page(static_cast<int>(i));
}

void AtlasTextures::warm(engine::SpriteId sprite) {
    if (const auto* pic = picture(sprite))
        for (const auto& f : pic->frames) page(f.page);
}

bool AtlasTextures::frame(engine::SpriteId sprite, int frame, Frame& out) { return pick(picture(sprite), frame, out); }

bool AtlasTextures::frame(const std::string& picture, int frame, Frame& out) {
    return pick(index_.find(picture), frame, out);
}

bool AtlasTextures::pick(const art::AtlasPicture* pic, int frame, Frame& out) {
    if (!pic || pic->frames.empty()) return false;
    const int n = static_cast<int>(pic->frames.size());
    const auto& rect = pic->frames[static_cast<std::size_t>(((frame % n) + n) % n)];
    ++use_.frames;
    if (rect.page != lastPage_) {
        use_.switches += lastPage_ >= 0;
        lastPage_ = rect.page;
        auto& seen = pageEpoch_[static_cast<std::size_t>(rect.page)];
        if (seen != useEpoch_) {
            seen = useEpoch_;
            ++use_.pages;
        }
    }
    out.texture = page(rect.page);
    out.rect = &rect;
    out.wraps = pic->wraps;
    out.opaque = opaque_.contains(&rect);
    return out.texture != nullptr;
}

}  // namespace sdl
