// Texture switches in real play: level 1-1 flown by the bot, every frame drawn through the desktop's
// renderer from the baked atlas, counting how often consecutive pictures come from different pages.
// The page groups keep what a level draws on few pages, so a busy frame reaches the screen in a few
// batches rather than one per family.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "bot/autoplay.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"
#include "platform/sdl/draw_renderer.h"
#include "tests/game_fixture.h"

namespace {

struct Flight {
    int frames = 0;
    long long pictures = 0, switches = 0, maxSwitches = 0;
    int maxPages = 0;
    [[nodiscard]] double meanSwitches() const { return frames ? static_cast<double>(switches) / frames : 0; }
};

struct Bound {
    double scale;
    int maxPages;         // pages any one frame draws from
    double meanSwitches;  // per frame, over the flight
};

class PageSwitchTest : public gametest::GameFixture, public ::testing::WithParamInterface<Bound> {
protected:
    void TearDown() override {
        drawer.reset();
        atlas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Flies level 1-1 for `frames` frames, drawing each one at the display's 480 x 720.
    Flight fly(int frames) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        if (!renderer) return {};
        const std::string folder = folders.atlas() + "/" + art::scaleFolderName(GetParam().scale);
        atlas = std::make_unique<sdl::AtlasTextures>(renderer, gametest::gameData().sprites, art::AtlasIndex::load(folder));
        drawer = std::make_unique<sdl::DrawListRenderer>(renderer, gametest::gameData().sprites, atlas.get());
        drawer->setFonts(sdl::loadFontBook(sdl::fontBookBeside(folders.atlas())));

        enter("rLevel11");
        kestrava::Autoplay bot(*world);
        Flight f;
        engine::DrawList list;
        for (int i = 0; i < frames && world->roomName() == "rLevel11"; ++i) {
            world->step(bot.eventsFor(world->frame() + 1));
            world->draw(list);
            atlas->resetPageUse();
            drawer->render(list, sdl::fitPort(list.portW, list.portH, 480, 720));
            const auto& use = atlas->pageUse();
            ++f.frames;
            f.pictures += use.frames;
            f.switches += use.switches;
            f.maxSwitches = std::max(f.maxSwitches, use.switches);
            f.maxPages = std::max(f.maxPages, use.pages);
        }
        return f;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::AtlasTextures> atlas;
    std::unique_ptr<sdl::DrawListRenderer> drawer;
};

TEST_P(PageSwitchTest, ALevelFrameDrawsFromFewPages) {
    const Flight f = fly(700);
    ASSERT_EQ(f.frames, 700) << "the ship left level 1-1 early";
    std::cout << "[ pages    ] atlas " << GetParam().scale << ": " << f.pictures / f.frames << " pictures a frame, "
              << f.meanSwitches() << " texture switches a frame (at most " << f.maxSwitches << "), at most "
              << f.maxPages << " pages in a frame\n";
    EXPECT_LE(f.maxPages, GetParam().maxPages);
    EXPECT_LE(f.meanSwitches(), GetParam().meanSwitches);
}

// 0.5 is what a 480 x 720 window draws from, 1.0 a window twice that size or more. The bot spends its
// powers on the way, and while a power is at work its pictures come from the powers' own page (a
// family drawn only then, at the end of the play pages), one page more than the level itself needs.
INSTANTIATE_TEST_SUITE_P(Atlas, PageSwitchTest, ::testing::Values(Bound{0.5, 4, 3.0}, Bound{1.0, 5, 3.5}),
                         [](const auto& info) { return info.param.scale < 1 ? "Half" : "Full"; });

}  // namespace
