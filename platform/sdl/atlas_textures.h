// The atlas pages as SDL textures, loaded on first use so the first frame does not wait for pages it
// does not draw, and released whenever the game flushes its textures (the next draw loads again).
// A prefetched page is read and decoded on a thread of its own meanwhile; its first use turns the
// decoded pixels into the texture (waiting for the thread if it is not done).
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "atlas/atlas_index.h"
#include "atlas/png_bands.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace sdl {

class AtlasTextures : public engine::TextureCache {
public:
    AtlasTextures(SDL_Renderer* renderer, const engine::SpriteLibrary& sprites, art::AtlasIndex index);
    ~AtlasTextures() override;
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // Where a page's pixels come from: its file, or a page read ahead.
    using PageSource = std::function<bool(const art::PngBandReader& reader, std::string& error)>;

    void releaseAll() override;
    void warm(engine::SpriteId sprite) override;
    void prefetch(engine::SpriteId sprite) override;
    void prefetchFamily(std::string_view family) override;
    // Turns the pages read ahead whose threads are done into textures now (the window calls it after
    // showing a frame, in the time it would wait for the next), so that their first draw finds them.
    void takeReadAhead();
    // Keeps the pages asked for ahead from now on waiting until a frame is drawn from the atlas or
    // takeReadAhead is called: then all are read ahead together.
    void holdReadAhead() { holding_ = true; }

    struct Frame {
        SDL_Texture* texture = nullptr;
        const art::AtlasFrame* rect = nullptr;  // page pixels
        bool wraps = false;
        bool opaque = false;  // every pixel of the frame fully covers what lies beneath it
    };
    // The frame's page (loaded now if it is not yet) and its rectangle. The frame number wraps around
    // the picture's frame count, as animation does. False when the picture has no baked pixels.
    bool frame(engine::SpriteId sprite, int frame, Frame& out);
    // The same for a picture the sprite library need not know (the fonts' glyph pictures).
    bool frame(const std::string& picture, int frame, Frame& out);

    [[nodiscard]] double scale() const { return index_.scale; }
    [[nodiscard]] int loadedPages() const;
    // Pages made into textures so far, counting again the ones made again after a release.
    [[nodiscard]] long long pagesMade() const { return pagesMade_; }
    // Of those, the ones made from their file by the thread that needed them, not read ahead: each
    // one a wait in the frame that asked.
    [[nodiscard]] long long pagesMadeOnTheSpot() const { return pagesOnTheSpot_; }
    // Pages being read ahead, or read and waiting for their first use.
    [[nodiscard]] int prefetchedPages() const;
    [[nodiscard]] const art::AtlasIndex& index() const { return index_; }

    // How the frames handed out since the last reset spread over the pages: every page change
    // between one frame and the next is a texture switch for the renderer (the first frame after a
    // reset is not), and `pages` counts the different pages they came from. Counted as frames are
    // handed out, a compare and an add each, so a frame's drawing can be measured as it is.
    struct PageUse {
        long long frames = 0, switches = 0;
        int pages = 0;
    };
    [[nodiscard]] const PageUse& pageUse() const { return use_; }
    void resetPageUse();

private:
    // A page read ahead: the thread decodes the whole page into `pixels`, in the page format: the
    // locked `texture`'s own memory, or `own`.
    struct Fetch {
        std::thread worker;
        Uint32 format = 0;
        SDL_Texture* texture = nullptr;
        std::uint8_t* pixels = nullptr;
        int pitch = 0;
        std::vector<std::uint8_t> own;
        int width = 0, height = 0;
        std::vector<const art::AtlasFrame*> opaque;
        bool ok = false;
        std::string error;
        std::atomic<bool> done{false};
    };
    class OpacityScan;

    const art::AtlasPicture* picture(engine::SpriteId sprite);
    void readAhead(int page);
    void releaseHeld();
    SDL_Texture* take(Fetch& fetch);
    void dropFetches();
    SDL_Texture* page(int n);
    SDL_Texture* loadInBands(int n, const PageSource& read, std::string& error);
    bool pick(const art::AtlasPicture* pic, int frame, Frame& out);

    SDL_Renderer* renderer_;
    const engine::SpriteLibrary& sprites_;
    art::AtlasIndex index_;
    std::vector<const art::AtlasPicture*> bySprite_;
    std::vector<bool> looked_;
    std::vector<SDL_Texture*> pages_;
    std::vector<bool> pageFailed_;
    std::unordered_set<const art::AtlasFrame*> opaque_;  // frames found without a see-through pixel
    std::vector<std::unique_ptr<Fetch>> fetches_;
    bool holding_ = false;
    std::vector<int> held_;  // pages asked for ahead while holding
    PageUse use_;
    long long pagesMade_ = 0, pagesOnTheSpot_ = 0;
    int lastPage_ = -1;
    unsigned useEpoch_ = 1;
    std::vector<unsigned> pageEpoch_;  // the reset a page was last used after
};

}  // namespace sdl
