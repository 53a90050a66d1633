// kestrava-art-gallery: every baked picture in the desktop window (or in one off-screen PNG), drawn
// through the game's own renderer, so an artist can see the art as the game shows it, animated.
//   kestrava-art-gallery [--art DIR] [--atlas DIR] [--scale N] [--fullscreen] [--frames N]
//                        [--shot FILE] [--family NAME]
// Drag or the arrow keys scroll; Escape closes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/offscreen.h"

namespace {

struct Layout {
    engine::SpriteId sprite;
    double x, y;  // top-left of the cell, room pixels
};

// Filled once by main before the world starts, then read by onDraw. gHeight is the height of all
// the rows together and bounds the scrolling.
std::vector<Layout> gLayout;
double gHeight = 1440;

// Turns input into a scroll position in onStep and moves the view to it; onDraw then draws the
// cells that the view touches.
struct oArtGallery : engine::Instance {
    KIND(oArtGallery, engine::Instance)
public:
    // A negative dragFrom means no drag is under way. While one is, dragFrom and dragScroll keep
    // the touch position and the scroll it began with.
    double scroll = 0, dragFrom = -1, dragScroll = 0;

    void onStep() override {
        auto& w = world();
        if (w.keyHeld(engine::Key::Down)) scroll += 24;
        if (w.keyHeld(engine::Key::Up)) scroll -= 24;
        if (w.touchHeld()) {
            if (dragFrom < 0) {
                dragFrom = w.touchDisplayY();
                dragScroll = scroll;
            }
            // Worked out from the start of the drag, not from the last step, so rounding cannot
            // pile up. The view is 960 x 1440 room pixels on a 480 x 720 display, hence the factor
            // 2: moving up by 100 display pixels scrolls down by 200.
            scroll = dragScroll - (w.touchDisplayY() - dragFrom) * 2;
        } else {
            dragFrom = -1;
        }
        // The inner max keeps the upper bound from going below zero when the rows are shorter than
        // the view, since std::clamp needs its bounds in order.
        scroll = std::clamp(scroll, 0.0, std::max(0.0, gHeight - w.view().h));
        w.view().y = scroll;
    }
    void onBackKey() override { quit = true; }
    // Static so that the finished callback in main can read it without holding the instance.
    static inline bool quit = false;
    void onDraw(engine::Draw& d) override {
        auto& w = world();
        const long long frame = w.roomFrame();
        for (const auto& cell : gLayout) {
            const auto& info = w.sprites().info(cell.sprite);
            // Tests the unscaled height, which is at least the drawn height because fit is at most
            // 1; the extra 40 leaves room for the label under the picture.
            if (cell.y + info.height + 40 < scroll || cell.y > scroll + w.view().h) continue;
            // Shrinks a large picture to 440 pixels a side and leaves a small one at its own size:
            // 880 x 220 gives min(1, 0.5, 2) = 0.5.
            const double fit = std::min({1.0, 440 / info.width, 440 / info.height});
            // The picture is placed by its origin, so the scaled origin is added to bring its
            // top-left corner to the cell's. The picture index advances once in six room frames.
            d.sprite(cell.sprite, static_cast<int>(frame / 6), cell.x + info.originX * fit, cell.y + info.originY * fit,
                     {.xscale = fit, .yscale = fit});
            d.setColour(engine::kWhite);
            d.text(cell.x, cell.y + info.height * fit + 4, info.name, 0.75);
            d.reset();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string artFolder = std::string(KESTRAVA_SOURCE_DIR) + "/assets/art";
    std::string atlasFolder = std::string(KESTRAVA_BINARY_DIR) + "/assets/atlas";
    std::string shot, family;
    sdl::DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "kestrava-art-gallery: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--art") artFolder = value();
        else if (a == "--atlas") atlasFolder = value();
        else if (a == "--scale") o.scale = std::stoi(value());
        else if (a == "--frames") o.frames = std::stoll(value());
        else if (a == "--shot") shot = value();
        else if (a == "--family") family = value();
        else if (a == "--fullscreen") o.fullscreen = true;
        else {
            std::cerr << "kestrava-art-gallery: unknown argument " << a << "\n";
            return 2;
        }
    }
    engine::SpriteLibrary sprites;
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    try {
        sprites.loadManifestFolder(family.empty() ? artFolder : artFolder + "/" + family);
    } catch (const std::exception& e) {
        std::cerr << "kestrava-art-gallery: " << e.what() << "\n";
        return 1;
    }
    // Cells of 480 x 480 room pixels, two to a row of the 960-pixel view.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        gLayout.push_back({static_cast<engine::SpriteId>(i), 20.0 + 480 * (i % 2), 20.0 + 500 * (i / 2)});
    // Adding 1 before halving counts a last row with one picture: 5 sprites make 3 rows and a
    // height of 1540.
    gHeight = 40 + 500 * ((sprites.size() + 1) / 2);

    engine::RecordingAudio audio;
    engine::IniFileStorage storage(fs::temp_directory_path() / "kestrava-art-gallery");
    engine::FixedDevice device(engine::OsKind::Desktop, 480, 720, false);
    sdl::DesktopTextures textures;
    std::unique_ptr<sdl::OffscreenRenderer> offscreen;
    if (!shot.empty()) offscreen = std::make_unique<sdl::OffscreenRenderer>(sprites, atlasFolder, o.scale);
    // The services are pointers to locals declared before the world, so they outlive it. The
    // off-screen renderer takes the place of the desktop textures when a shot was asked for.
    engine::Services services{&audio, &storage, &device, offscreen ? static_cast<engine::TextureCache*>(offscreen.get()) : &textures};
    engine::World world(sprites, paths, schedules, services);
    engine::RoomDef room;
    room.name = "rGallery";
    room.width = 960;
    room.height = std::max(1440.0, gHeight);
    room.colour = 0x2A2C33;
    room.view = {0, 0, 960, 1440, 0, 0, 480, 720, 0, true};
    room.instances.push_back({"oArtGallery", 0, 0, {}, 1});
    engine::kindOf<oArtGallery>();
    world.addRoom(room);
    world.start("rGallery");

    // A shot takes one step and one draw and then returns, so --frames and --fullscreen have no
    // effect on it.
    if (offscreen) {
        world.step();
        engine::DrawList list;
        world.draw(list);
        if (!offscreen->renderPng(list, shot)) {
            std::cerr << "kestrava-art-gallery: " << offscreen->error() << "\n";
            return 1;
        }
        return 0;
    }
    o.atlasFolder = atlasFolder;
    o.textures = &textures;
    o.screenshotFolder = ".";
    o.finished = [](engine::World&) { return oArtGallery::quit; };
    return sdl::runDesktop(world, o);
}
