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
#include "tests/sdl/virtual_pad.h"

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
    // Escape is the pause key, and the phone's back key for a game that believes it runs on one.
    ASSERT_EQ(of(T::KeyDown).size(), 2u);
    EXPECT_EQ(of(T::KeyDown)[0].second.key, engine::Key::Left);
    EXPECT_EQ(of(T::KeyDown)[1].second.key, engine::Key::Pause);
    // Left let go at frame 3, and the pause key as the focus went with it still held.
    EXPECT_EQ(of(T::KeyUp).size(), 2u);
    EXPECT_FALSE(world->keyHeld(engine::Key::Pause));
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

// The keys the game knows, as the keyboard gives them: arrows and WASD are one set of directions (a
// direction held both ways goes up only when the last lets go), Enter and Space confirm, Alt+Enter
// is the full screen's and no press, a key's auto-repeat is no new press.
TEST_F(DesktopTest, ArrowsAndLettersAreOneSetOfDirectionsAndEnterOrSpaceConfirm) {
    options.frames = 8;
    atFrame[1] = [] {
        key(SDL_SCANCODE_UP, true);
        key(SDL_SCANCODE_W, true);
        key(SDL_SCANCODE_D, true);
        SDL_Event repeat{};
        repeat.type = SDL_KEYDOWN;
        repeat.key.keysym.scancode = SDL_SCANCODE_D;
        repeat.key.repeat = 1;
        post(repeat);
    };
    atFrame[2] = [] { key(SDL_SCANCODE_UP, false); };
    atFrame[3] = [] {
        key(SDL_SCANCODE_W, false);
        key(SDL_SCANCODE_SPACE, true);
        key(SDL_SCANCODE_SPACE, false);
        SDL_Event altEnter{};
        altEnter.type = SDL_KEYDOWN;
        altEnter.key.keysym.scancode = SDL_SCANCODE_RETURN;
        altEnter.key.keysym.mod = KMOD_LALT;
        post(altEnter);
    };
    atFrame[4] = [] { key(SDL_SCANCODE_RETURN, true); };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    std::vector<std::pair<long long, std::pair<T, engine::Key>>> got;
    for (const auto& [frame, e] : seen)
        if (e.type == T::KeyDown || e.type == T::KeyUp) got.push_back({frame, {e.type, e.key}});
    using K = engine::Key;
    const std::vector<std::pair<long long, std::pair<T, engine::Key>>> want = {
        {2, {T::KeyDown, K::Up}},      {2, {T::KeyDown, K::Right}},  {4, {T::KeyUp, K::Up}},
        {4, {T::KeyDown, K::Confirm}}, {4, {T::KeyUp, K::Confirm}}, {5, {T::KeyDown, K::Confirm}}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(world->keyHeld(K::Right));
    EXPECT_TRUE(world->keyHeld(K::Confirm));
}

// A gamepad through SDL's virtual joystick, mapped as a game controller: the stick and the d-pad
// are the directions (the stick with a little give either side of its threshold), A confirms,
// Start pauses; a second gamepad's input counts only once a button on it makes it the player's,
// and that choice is reported to be kept.
class GamepadTest : public DesktopTest {
protected:
    GamepadTest() {
        // The dummy display's window never has the focus, and SDL holds a gamepad's events back
        // from an application in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    ~GamepadTest() override {
        for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A virtual gamepad with the usual buttons and axes; returns its opened joystick.
    SDL_Joystick* plugIn(const char* name) {
        const int index = sdltest::attachVirtualPad(name, static_cast<Uint16>(0x100 + attached.size()));
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        EXPECT_TRUE(SDL_IsGameController(index)) << "SDL maps the virtual joystick as a gamepad";
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        sticks.push_back(j);
        return j;
    }
    std::vector<std::pair<long long, std::pair<T, engine::Key>>> keys() const {
        std::vector<std::pair<long long, std::pair<T, engine::Key>>> got;
        for (const auto& [frame, e] : seen)
            if (e.type == T::KeyDown || e.type == T::KeyUp) got.push_back({frame, {e.type, e.key}});
        return got;
    }
    std::vector<int> attached;
    std::vector<SDL_Joystick*> sticks;
};

TEST_F(GamepadTest, StickDpadAButtonAndStartAreTheGamesKeys) {
    SDL_Joystick* pad = plugIn("Test Pad");
    std::string chosen;
    options.onGamepad = [&](const std::string& guid) { chosen = guid; };
    options.frames = 12;
    atFrame[2] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000); };
    // Back to just under the push threshold: still held; under the let-go threshold: let go.
    atFrame[3] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -9000); };
    atFrame[4] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -3000); };
    atFrame[5] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767); };
    atFrame[6] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED); };
    atFrame[7] = [&] {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    };
    atFrame[8] = [&] {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    using K = engine::Key;
    const std::vector<std::pair<long long, std::pair<T, engine::Key>>> want = {
        {3, {T::KeyDown, K::Left}}, {5, {T::KeyUp, K::Left}},       {6, {T::KeyDown, K::Down}},
        // The stick let go while the d-pad still holds down: down stays held.
        {8, {T::KeyDown, K::Confirm}}, {9, {T::KeyUp, K::Confirm}}, {9, {T::KeyDown, K::Pause}}};
    EXPECT_EQ(keys(), want);
    EXPECT_TRUE(world->keyHeld(K::Down));
    EXPECT_TRUE(chosen.empty()) << "the only gamepad needs no choosing";
}

TEST_F(GamepadTest, OfTwoGamepadsTheOneLastTakenUpCountsAndIsRemembered) {
    SDL_Joystick* first = plugIn("First Pad");
    SDL_Joystick* second = plugIn("Second Pad");
    char secondGuid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(second), secondGuid, sizeof secondGuid);
    std::string chosen;
    options.onGamepad = [&](const std::string& guid) { chosen = guid; };
    options.frames = 10;
    // The second pad's stick before it is chosen counts for nothing.
    atFrame[2] = [&] { SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, 30000); };
    atFrame[3] = [&] {
        SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    };
    atFrame[5] = [&] {
        SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
        SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 30000);
        SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    using K = engine::Key;
    const std::vector<std::pair<long long, std::pair<T, engine::Key>>> want = {
        {4, {T::KeyDown, K::Confirm}}, {6, {T::KeyDown, K::Up}}, {6, {T::KeyUp, K::Confirm}}};
    EXPECT_EQ(keys(), want);
    EXPECT_EQ(chosen, secondGuid);
}

TEST_F(GamepadTest, TheRememberedGamepadIsTheChoiceFromTheStart) {
    plugIn("First Pad");
    SDL_Joystick* second = plugIn("Second Pad");
    char secondGuid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(second), secondGuid, sizeof secondGuid);
    options.gamepad = secondGuid;
    options.frames = 6;
    atFrame[2] = [&] { SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTY, 30000); };
    ASSERT_EQ(sdl::runDesktop(*world, options), 0);
    EXPECT_TRUE(world->keyHeld(engine::Key::Down));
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
