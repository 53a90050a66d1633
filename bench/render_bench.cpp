// A real level frame drawn through the desktop's renderer (SDL's software renderer, off screen, at
// the display's 480 x 720): level 1-1 flown by the bot, each iteration one step, its draw list and
// its rendering from the baked atlas at 0.5 and at 1.0. The counters say how many pictures a frame
// draws, how many texture switches that costs and from how many atlas pages they come.
#include <benchmark/benchmark.h>

#include "bench/real_level.h"
#include "bot/autoplay.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"
#include "platform/sdl/draw_renderer.h"

namespace {

void BM_RenderLevelFrame(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 10;
    bench::RealLevel level("rLevel11", "render");
    engine::World& world = *level.world;
    const auto& data = level.data;
    const auto& folders = level.folders;
    kestrava::Autoplay bot(world);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        sdl::AtlasTextures atlas(renderer, data.sprites,
                                 art::AtlasIndex::load(folders.atlas() + "/" + art::scaleFolderName(scale)));
        sdl::DrawListRenderer drawer(renderer, data.sprites, &atlas);
        drawer.setFonts(sdl::loadFontBook(sdl::fontBookBeside(folders.atlas())));
        const auto place = sdl::fitPort(480, 720, 480, 720);
        engine::DrawList list;
        // Into the level and past its first wave, with every page it draws from loaded.
        while (world.roomName() != "rLevel11" || world.roomFrame() < 300) {
            world.step(bot.eventsFor(world.frame() + 1));
            world.draw(list);
            drawer.render(list, place);
        }
        long long frames = 0, pictures = 0, switches = 0, pages = 0;
        for (auto _ : state) {
            world.step(bot.eventsFor(world.frame() + 1));
            world.draw(list);
            atlas.resetPageUse();
            drawer.render(list, place);
            ++frames;
            pictures += atlas.pageUse().frames;
            switches += atlas.pageUse().switches;
            pages += atlas.pageUse().pages;
        }
        const auto perFrame = [&](long long n) { return frames ? static_cast<double>(n) / frames : 0.0; };
        state.counters["pictures"] = perFrame(pictures);
        state.counters["switches"] = perFrame(switches);
        state.counters["pages"] = perFrame(pages);
        state.counters["pages_loaded"] = atlas.loadedPages();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderLevelFrame)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
