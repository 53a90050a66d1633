// The atlas pages a level draws are asked for as it starts: flown by the bot, every frame drawn
// through the desktop's renderer from the baked atlas, no page is read from its file in the middle
// of play (a wait of tens of milliseconds in the frame that first draws from it).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bot/autoplay.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"
#include "platform/sdl/draw_renderer.h"
#include "tests/game_fixture.h"

namespace {

class LevelPages : public gametest::GameFixture {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // The atlas of a 480 x 720 window.
        atlas = std::make_unique<sdl::AtlasTextures>(renderer, gametest::gameData().sprites,
                                                     art::AtlasIndex::load(folders.atlas() + "/0.5"));
        drawer = std::make_unique<sdl::DrawListRenderer>(renderer, gametest::gameData().sprites, atlas.get());
        drawer->setFonts(sdl::loadFontBook(sdl::fontBookBeside(folders.atlas())));
        textures = atlas.get();
    }
    void TearDown() override {
        world.reset();
        drawer.reset();
        atlas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void drawFrame() {
        world->draw(list);
        drawer->render(list, sdl::fitPort(list.portW, list.portH, 480, 720));
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::AtlasTextures> atlas;
    std::unique_ptr<sdl::DrawListRenderer> drawer;
    engine::DrawList list;
};

TEST_F(LevelPages, NoPageIsReadFromItsFileInTheMiddleOfALevel) {
    // An island level, a boss fight, levels of the later chapters (weather, traps, turrets).
    for (const char* room : {"rLevel11", "rBoss1", "rLevel41", "rLevel54"}) {
        SCOPED_TRACE(room);
        enter(room);
        drawFrame();
        const long long atStart = atlas->pagesMadeOnTheSpot();
        kestrava::Autoplay bot(*world);
        int frames = 0;
        for (; frames < 1200 && world->roomName() == room; ++frames) {
            world->step(bot.eventsFor(world->frame() + 1));
            drawFrame();
            atlas->takeReadAhead();
            ASSERT_EQ(atlas->pagesMadeOnTheSpot(), atStart) << "a page was read from its file at room frame "
                                                           << world->roomFrame();
        }
        EXPECT_EQ(frames, 1200) << "the level ended early";
        // What the level drew came from more pages than its first frame did: the read-ahead ones.
        EXPECT_GT(atlas->pagesMade(), atStart);
    }
}

}  // namespace
