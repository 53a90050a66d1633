// A real level frame drawn through the desktop's renderer (SDL's software renderer, off screen, at
// the display's 480 x 720): a level flown by the bot, each iteration one step, its draw list and
// its rendering from the baked atlas at 0.5 and at 1.0. The counters say how many pictures a frame
// draws, how many texture switches that costs and from how many atlas pages they come, and how many
// lines and disks it draws besides (the rain's streaks, the snow's flakes, the bolts).
// Level 1-1 is dry; 1-2 rains, 1-3 snows and 2-1 has a thunderstorm; the busiest sky is the rain with
// a storm's bolts and flash over it, the most weather any frame draws. Level 4-1 tilts its view for a
// while, and boss 1 shakes it as it arrives: the software renderer draws a turned room its own way.
// Each fails instead of reporting when the ship died, the level ended or the view was not as named.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/busiest_sky.h"
#include "bench/real_level.h"
#include "bot/autoplay.h"
#include "core/globals.h"
#include "core/shared_kinds.h"
#include "results/boxes.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/baked_fonts.h"
#include "platform/sdl/draw_renderer.h"

namespace {

enum class View { Upright, Turned };

void BM_RenderLevelFrame(benchmark::State& state, const std::string& room, bool storm, long long from, View view) {
    const double scale = static_cast<double>(state.range(0)) / 10;
    bench::RealLevel level(room, "render");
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
        drawer.drawOnto(surface);
        drawer.setFonts(sdl::loadFontBook(sdl::fontBookBeside(folders.atlas())));
        const auto place = sdl::fitPort(480, 720, 480, 720);
        engine::DrawList list;
        // Into the level to the moment named, with every page it draws from loaded.
        while (world.roomName() != room || world.roomFrame() < from) {
            world.step(bot.eventsFor(world.frame() + 1));
            world.draw(list);
            drawer.render(list, place);
        }
        long long frames = 0, pictures = 0, switches = 0, pages = 0, shapes = 0, upright = 0;
        for (auto _ : state) {
            if (storm) bench::holdTheStorm(world);
            world.step(bot.eventsFor(world.frame() + 1));
            world.draw(list);
            atlas.resetPageUse();
            bench::measured([&] { drawer.render(list, place); });
            ++frames;
            upright += std::fmod(list.viewAngle, 360.0) == 0;
            pictures += atlas.pageUse().frames;
            switches += atlas.pageUse().switches;
            pages += atlas.pageUse().pages;
            for (const auto& c : list.commands)
                shapes += c.type == engine::DrawCommand::Type::Line || c.type == engine::DrawCommand::Type::Circle;
        }
        if (world.first<kestrava::oPlayer>() == nullptr || world.state<kestrava::Globals>().playerHealth <= 0)
            state.SkipWithError("the ship died: this drew a game-over");
        else if (world.roomName() != room || world.count(engine::kindOf<kestrava::oWinBox>()) > 0)
            state.SkipWithError("the level was over");
        else if (view == View::Turned && upright > 0)
            state.SkipWithError("the view stood upright in some of the frames");
        else if (view == View::Upright && upright < frames)
            state.SkipWithError("the view was turned in some of the frames");
        const auto perFrame = [&](long long n) { return frames ? static_cast<double>(n) / frames : 0.0; };
        state.counters["pictures"] = perFrame(pictures);
        state.counters["switches"] = perFrame(switches);
        state.counters["pages"] = perFrame(pages);
        state.counters["shapes"] = perFrame(shapes);
        state.counters["pages_loaded"] = atlas.loadedPages();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
// Past each level's first wave.
BENCHMARK_CAPTURE(BM_RenderLevelFrame, dry, std::string("rLevel11"), false, 300, View::Upright)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, rain, std::string("rLevel12"), false, 300, View::Upright)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, snow, std::string("rLevel13"), false, 300, View::Upright)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, storm, std::string("rLevel21"), false, 300, View::Upright)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, busiest_sky, std::string(bench::kBusiestSkyRoom), true, 300, View::Upright)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(400);
// The tilted stretch of 4-1 and the shake of boss 1's arrival (40 frames).
BENCHMARK_CAPTURE(BM_RenderLevelFrame, tilted, std::string("rLevel41"), false, 210, View::Turned)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, shaken, std::string("rBoss1"), false, 48, View::Turned)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(38);

}  // namespace

BENCHMARK_MAIN();
