// The desktop window on SDL's dummy display: what the mouse, the keys and the window do reach the
// game as the touches and keys it expects, at the right display pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "platform/sdl/desktop.h"

namespace fs = std::filesystem;

namespace {

using T = engine::InputEvent::Type;

struct Scripted : engine::InputSource {
    std::map<long long, std::vector<engine::InputEvent>> events;
    std::vector<engine::InputEvent> eventsFor(long long frame) override {
        auto it = events.find(frame);
        return it == events.end() ? std::vector<engine::InputEvent>{} : it->second;
    }
};

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::remove_all(folder);
        fs::create_directories(folder);
        world = std::make_unique<engine::World>(sprites, paths, schedules,
                                                engine::Services{&audio, &storage, &device, &textures});
        engine::RoomDef room;
        room.name = "rDesk";
        room.colour = 0x336699;
        world->addRoom(room);
        world->start("rDesk");
        options.screenshotFolder = (folder / "shots").string();
        options.textures = &textures;
        options.onInput = [this](long long frame, const std::vector<engine::InputEvent>& e) {
            for (const auto& ev : e) seen.push_back({frame, ev});
            if (auto it = atFrame.find(frame); it != atFrame.end()) it->second();
        };
    }
    ~DesktopTest() override { fs::remove_all(folder); }

    // Posts an SDL event for the window to find on its next look at the queue.
    static void post(SDL_Event e) { SDL_PushEvent(&e); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        post(e);
    }
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        post(e);
    }
    static void window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        post(e);
    }
    std::vector<std::pair<long long, engine::InputEvent>> of(T type) const {
        std::vector<std::pair<long long, engine::InputEvent>> out;
        for (const auto& s : seen)
            if (s.second.type == type) out.push_back(s);
        return out;
    }

    fs::path folder = fs::temp_directory_path() / ("kestrava-desktop-" + std::to_string(::getpid()));
    engine::SpriteLibrary sprites;
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    engine::RecordingAudio audio;
    engine::IniFileStorage storage{folder};
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    sdl::DesktopTextures textures;
    std::unique_ptr<engine::World> world;
    sdl::DesktopOptions options;
    std::vector<std::pair<long long, engine::InputEvent>> seen;
    std::map<long long, std::function<void()>> atFrame;
};

TEST_F(DesktopTest, RunsTheAskedFramesWithScriptedInputAndClosesCleanly) {
    Scripted script;
    script.events[3] = {{T::Press, 100, 200, engine::Key::Left}};
    script.events[5] = {{T::Release, 110, 210, engine::Key::Left}};
    options.script = &script;
    options.frames = 8;
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    EXPECT_EQ(world->frame(), 8);
    ASSERT_EQ(of(T::Press).size(), 1u);
    EXPECT_EQ(of(T::Press)[0].first, 3);
    EXPECT_EQ(of(T::Release)[0].first, 5);
    EXPECT_DOUBLE_EQ(world->touchDisplayX(), 110);
}

TEST_F(DesktopTest, AsTheGamesFrontEndItBringsSpeakersAndPicturesAndRunsWhatItIsGiven) {
    fs::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds" / "index.json") << R"({"sounds": {}})";
    sdl::DesktopFrontEnd front(options, (folder / "sounds").string());
    EXPECT_NE(front.audio(), nullptr);
    EXPECT_NE(front.textures(), nullptr);
    Scripted script;
    script.events[2] = {{T::Press, 100, 200, engine::Key::Left}};
    engine::FrontEndRun how{&script, 4, [this](long long frame, const std::vector<engine::InputEvent>& e) {
                                for (const auto& ev : e) seen.push_back({frame, ev});
                            }};
    ASSERT_EQ(front.run(*world, how), 0);
    EXPECT_EQ(world->frame(), 4);
    ASSERT_EQ(of(T::Press).size(), 1u);
    EXPECT_EQ(of(T::Press)[0].first, 2);
}

struct MouseCase {
    const char* name;
    int scale;
    bool fullscreen;
    int wx, wy;        // window points of the press
    double dx, dy;     // display pixels the game should see
};

class DesktopMouseTest : public DesktopTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(DesktopMouseTest, TheMouseIsTheFingerInDisplayPixels) {
    const auto& p = GetParam();
    options.scale = p.scale;
    options.fullscreen = p.fullscreen;
    // Ends once the release is through, however many frames a slow machine runs per look at the queue.
    options.frames = 600;
    options.finished = [this](engine::World&) { return !of(T::Release).empty(); };
    atFrame[1] = [&] {
        mouse(SDL_MOUSEBUTTONDOWN, p.wx, p.wy);
        mouse(SDL_MOUSEMOTION, p.wx + 2 * p.scale, p.wy);
    };
    atFrame[3] = [&] { mouse(SDL_MOUSEBUTTONUP, p.wx, p.wy + 4 * p.scale); };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    const auto presses = of(T::Press), moves = of(T::Move), releases = of(T::Release);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NEAR(presses[0].second.x, p.dx, 0.01);
    EXPECT_NEAR(presses[0].second.y, p.dy, 0.01);
    EXPECT_EQ(presses[0].first, moves[0].first) << "press and move of one frame arrive together";
    if (!p.fullscreen) {
        // A finger cannot leave the display: past the window's edge it stays on the edge.
        EXPECT_NEAR(moves[0].second.x, std::min(p.dx + 2, 480.0), 0.01);
        EXPECT_NEAR(releases[0].second.y, std::min(p.dy + 4, 720.0), 0.01);
    }
    EXPECT_FALSE(world->touchHeld());
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopMouseTest,
                         ::testing::Values(MouseCase{"Scale1", 1, false, 100, 200, 100, 200},
                                           MouseCase{"Scale2", 2, false, 300, 1000, 150, 500},
                                           MouseCase{"Scale3Corner", 3, false, 1439, 2159, 479.6667, 719.6667},
                                           // The dummy screen is 1024 x 768: the port is 512 x 768 between bars.
                                           MouseCase{"FullscreenCentre", 1, true, 512, 384, 240, 360},
                                           MouseCase{"FullscreenOnTheBar", 1, true, 10, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopTest, KeysBackFocusAndScreenshot) {
    options.frames = 600;
    options.finished = [&](engine::World& w) {
        const auto lost = of(T::FocusLost);
        return !lost.empty() && w.frame() >= lost[0].first + 2;
    };
    atFrame[1] = [&] {
        key(SDL_SCANCODE_LEFT, true);
        key(SDL_SCANCODE_ESCAPE, true);
        key(SDL_SCANCODE_F12, true);
        mouse(SDL_MOUSEBUTTONDOWN, 40, 50);
    };
    atFrame[3] = [&] {
        key(SDL_SCANCODE_LEFT, false);
        window(SDL_WINDOWEVENT_FOCUS_LOST);
    };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    ASSERT_EQ(of(T::KeyDown).size(), 1u);
    EXPECT_EQ(of(T::KeyDown)[0].second.key, engine::Key::Left);
    EXPECT_EQ(of(T::KeyUp).size(), 1u);
    EXPECT_EQ(of(T::Back).size(), 1u);
    ASSERT_EQ(of(T::FocusLost).size(), 1u);
    EXPECT_FALSE(world->hasFocus());
    ASSERT_EQ(of(T::Release).size(), 1u) << "a touch held when the focus goes is let go";
    EXPECT_EQ(of(T::Release)[0].first, of(T::FocusLost)[0].first);
    EXPECT_DOUBLE_EQ(of(T::Release)[0].second.x, 40);
    EXPECT_FALSE(world->touchHeld());

    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(options.screenshotFolder)) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    SDL_Surface* png = IMG_Load(shots[0].string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 720);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(static_cast<const Uint32*>(argb->pixels)[360 * (argb->pitch / 4) + 240] & 0xFFFFFF, 0x336699u)
        << "the room's colour fills the shot";
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST_F(DesktopTest, ClosingTheWindowEndsTheRunAtOnce) {
    options.frames = 100000;
    atFrame[2] = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    EXPECT_LT(world->frame(), 10);
}

TEST_F(DesktopTest, TheGameClosingItselfEndsTheRun) {
    options.frames = 100000;
    options.finished = [](engine::World& w) { return w.frame() >= 4; };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    EXPECT_EQ(world->frame(), 4);
}

}  // namespace
