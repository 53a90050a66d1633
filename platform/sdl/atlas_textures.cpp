#include "platform/sdl/atlas_textures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <utility>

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
            if (f->texture) SDL_DestroyTexture(f->texture);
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

// The frames of page `n` found to have no see-through pixel, a band of decoded rows at a time.
class AtlasTextures::OpacityScan {
public:
    OpacityScan(const art::AtlasIndex& index, int n) {
        for (const auto& [name, pic] : index.pictures)
            for (const auto& f : pic.frames)
                if (f.page == n && f.w > 0 && f.h > 0) frames_.push_back(&f);
    }
    void band(int y, int rows, int width, const std::uint8_t* rgba) {
        const auto stride = static_cast<std::size_t>(width) * 4;
        std::erase_if(frames_, [&](const art::AtlasFrame* f) {
            const int top = std::max(y, f->y), bottom = std::min(y + rows, f->y + f->h);
            const int left = std::clamp(f->x, 0, width), right = std::clamp(f->x + f->w, 0, width);
            for (int r = top; r < bottom; ++r) {
                const std::uint8_t* row = rgba + static_cast<std::size_t>(r - y) * stride;
                for (int x = left; x < right; ++x)
                    if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) return true;
            }
            return false;
        });
    }
    // The opaque frames of a whole page read (a frame reaching past the page's rows was never seen
    // whole).
    [[nodiscard]] std::vector<const art::AtlasFrame*> opaque(int width, int height) const {
        std::vector<const art::AtlasFrame*> out;
        for (const auto* f : frames_)
            if (f->y >= 0 && f->y + f->h <= height && f->x >= 0 && f->x + f->w <= width) out.push_back(f);
        return out;
    }

private:
    std::vector<const art::AtlasFrame*> frames_;  // each still without a see-through pixel
};

namespace {

// Decoded RGBA rows into rows of a page format (ARGB8888 or RGBA32, see pageFormat), on any thread.
void convertRows(Uint32 format, int width, int rows, const std::uint8_t* rgba, std::uint8_t* out, int pitch) {
    const auto stride = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* from = rgba + static_cast<std::size_t>(r) * stride;
        std::uint8_t* to = out + static_cast<std::size_t>(r) * static_cast<std::size_t>(pitch);
        if (format == SDL_PIXELFORMAT_RGBA32) {
            std::memcpy(to, from, stride);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = std::uint32_t{from[3]} << 24 | std::uint32_t{from[0]} << 16 |
                                       std::uint32_t{from[1]} << 8 | std::uint32_t{from[2]};
            std::memcpy(to, &argb, 4);
            from += 4;
            to += 4;
        }
    }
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
    OpacityScan scan(index_, n);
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
        scan.band(y, rows, width, rgba);
        const std::uint8_t* pixels = rgba;
        if (format != SDL_PIXELFORMAT_RGBA32) {
            converted.resize(stride * static_cast<std::size_t>(rows));
            convertRows(format, width, rows, rgba, converted.data(), width * 4);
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
    for (const auto* f : scan.opaque(width, height)) opaque_.insert(f);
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
    // A frame drawing from the atlas starts the pages held back, so they are read beside this one.
    if (holding_) releaseHeld();
    auto i = static_cast<std::size_t>(n);
    if (pages_[i] || pageFailed_[i]) return pages_[i];
    const std::string file = (std::filesystem::path(index_.folder) / index_.pages[i].file).string();
    std::string error;
    PageSource read = [&file](const art::PngBandReader& reader, std::string& why) {
        return art::readPageBands(file, 64, reader, why);
    };
    // A page read ahead is ready once its thread is done (waited for here if it is not); one whose
    // reading failed is read again here, and says why if it fails again.
    if (std::unique_ptr<Fetch> fetched = std::move(fetches_[i])) {
        fetched->worker.join();
        if (fetched->ok) pages_[i] = take(*fetched);
        else if (fetched->texture) SDL_DestroyTexture(fetched->texture);
    }
    const bool readAhead = pages_[i] != nullptr;
    if (!readAhead) pages_[i] = loadInBands(n, read, error);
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
    ++pagesMade_;
    pagesOnTheSpot_ += !readAhead;
    return pages_[i];
}

void AtlasTextures::prefetch(engine::SpriteId sprite) {
    if (const auto* pic = picture(sprite))
        for (const auto& f : pic->frames) readAhead(f.page);
}

void AtlasTextures::prefetchFamily(std::string_view family) {
    std::vector<bool> wanted(pages_.size(), false);
    for (const auto& [name, pic] : index_.pictures)
        if (pic.family == family)
            for (const auto& f : pic.frames)
                if (f.page >= 0 && static_cast<std::size_t>(f.page) < wanted.size()) wanted[static_cast<std::size_t>(f.page)] = true;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i]) readAhead(static_cast<int>(i));
}

// The page is decoded, turned into the texture's pixel format and looked over for opaque frames on
// a thread of its own; this thread only makes the texture, before (on SDL's software renderer,
// whose texture the thread writes into) or once the thread is done.
void AtlasTextures::readAhead(int n) {
#ifdef __EMSCRIPTEN__
    // A browser page has one thread: the first draw loads the page.
    (void)n;
    return;
#endif
    const auto i = static_cast<std::size_t>(n);
    if (n < 0 || i >= pages_.size() || pages_[i] || pageFailed_[i] || fetches_[i]) return;
    if (holding_) {
        if (std::find(held_.begin(), held_.end(), n) == held_.end()) held_.push_back(n);
        return;
    }
    const Uint32 format = pageFormat(renderer_);
    if (format == 0) return;  // the first draw loads it through a surface
    auto fetch = std::make_unique<Fetch>();
    Fetch* into = fetch.get();
    into->format = format;
    const art::AtlasPage& page = index_.pages[i];
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && page.width > 0 &&
        page.height > 0) {
        // The software renderer's texture is plain memory: the thread writes the page into it.
        into->texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, page.width, page.height);
        void* pixels = nullptr;
        if (into->texture && SDL_LockTexture(into->texture, nullptr, &pixels, &into->pitch) == 0) {
            into->pixels = static_cast<std::uint8_t*>(pixels);
            into->width = page.width;
            into->height = page.height;
        } else if (into->texture) {
            SDL_DestroyTexture(into->texture);
            into->texture = nullptr;
        }
    }
    const std::string file = (std::filesystem::path(index_.folder) / page.file).string();
    into->worker = std::thread([into, file, scan = OpacityScan(index_, n)]() mutable {
        art::PngBandReader reader;
        reader.begin = [into](int w, int h) {
            if (into->pixels) {
                if (w != into->width || h != into->height) {
                    into->error = "is not of the size the atlas index gives";
                    return false;
                }
            } else {
                into->pitch = w * 4;
                into->own.resize(static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h));
                into->pixels = into->own.data();
            }
            into->width = w;
            into->height = h;
            return true;
        };
        reader.band = [into, &scan](int y, int rows, const std::uint8_t* rgba) {
            scan.band(y, rows, into->width, rgba);
            convertRows(into->format, into->width, rows, rgba,
                        into->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(into->pitch), into->pitch);
            return true;
        };
        into->ok = art::readPageBands(file, 256, reader, into->error);
        if (into->ok) into->opaque = scan.opaque(into->width, into->height);
        else into->own = {};
        into->done = true;
    });
    fetches_[i] = std::move(fetch);
}

// A page read ahead as a texture: the software renderer's is written already, another renderer's
// takes the converted pixels now.
SDL_Texture* AtlasTextures::take(Fetch& f) {
    SDL_Texture* texture = f.texture;
    f.texture = nullptr;
    if (texture) {
        SDL_UnlockTexture(texture);
    } else {
        texture = SDL_CreateTexture(renderer_, f.format, SDL_TEXTUREACCESS_STATIC, f.width, f.height);
        if (texture && SDL_UpdateTexture(texture, nullptr, f.own.data(), f.pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        f.own = {};
    }
    if (!texture) return nullptr;
    for (const auto* frame : f.opaque) opaque_.insert(frame);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void AtlasTextures::releaseHeld() {
    holding_ = false;
    for (const int n : std::exchange(held_, {})) readAhead(n);
}

void AtlasTextures::takeReadAhead() {
    if (holding_) releaseHeld();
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
