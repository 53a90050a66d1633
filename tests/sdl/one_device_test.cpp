// Level 1-1 played in the real desktop window with one device alone, from the main menu through the
// chapters and the controls screen to the win box: the keyboard's keys (SDL key events), or a
// gamepad's stick and buttons (SDL's virtual joystick). The bot decides where to fly; its four
// direction keys become the device's, and no touch ever reaches the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/links.h"
#include "core/shared_kinds.h"
#include "platform/sdl/window.h"
#include "tests/game_fixture.h"
#include "tests/menus/focus_ring.h"
#include "tests/sdl/virtual_pad.h"

namespace {

using engine::Key;
using T = engine::InputEvent::Type;

enum class Device { Keyboard, Gamepad };

// One device's hand on the game's keys: a key held or let go becomes that device's own input.
class Hand {
public:
    explicit Hand(Device d) : device_(d) {
        if (d != Device::Gamepad) return;
        index_ = sdltest::attachVirtualPad("Hand Pad", 0x4321);
        EXPECT_GE(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        EXPECT_NE(pad_, nullptr) << SDL_GetError();
    }
    ~Hand() {
        if (pad_) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    void set(Key k, bool down) {
        held_[static_cast<int>(k)] = down;
        if (device_ == Device::Keyboard) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = scancode(k);
            e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
            SDL_PushEvent(&e);
            return;
        }
        // The stick flies and pages; A confirms, Start pauses.
        auto axis = [&](Key less, Key more) {
            return held_[static_cast<int>(less)] ? -32768 : held_[static_cast<int>(more)] ? 32767 : 0;
        };
        switch (k) {
            case Key::Left:
            case Key::Right: SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, axis(Key::Left, Key::Right)); break;
            case Key::Up:
            case Key::Down: SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, axis(Key::Up, Key::Down)); break;
            case Key::Confirm: SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, down); break;
            case Key::Pause: SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_START, down); break;
        }
    }

private:
    static SDL_Scancode scancode(Key k) {
        switch (k) {
            case Key::Left: return SDL_SCANCODE_LEFT;
            case Key::Right: return SDL_SCANCODE_RIGHT;
            case Key::Up: return SDL_SCANCODE_UP;
            case Key::Down: return SDL_SCANCODE_DOWN;
            case Key::Confirm: return SDL_SCANCODE_RETURN;
            case Key::Pause: return SDL_SCANCODE_ESCAPE;
        }
        return SDL_SCANCODE_UNKNOWN;
    }

    Device device_;
    bool held_[engine::kKeyCount] = {};
    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

struct OneDeviceTest : gametest::GameFixture, ::testing::WithParamInterface<Device> {
    OneDeviceTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy display's window never has the focus, and SDL holds a gamepad's events back
        // from an application in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    ~OneDeviceTest() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_P(OneDeviceTest, Level11FromTheMainMenuToTheWinBox) {
    launch();
    Hand hand(GetParam());
    std::vector<engine::InputEvent> touches;
    int flown = 0;  // direction keys the game heard in the level
    sdl::DesktopOptions options;
    options.onInput = [&](long long, const std::vector<engine::InputEvent>& events) {
        for (const auto& e : events) {
            if (e.type == T::Press || e.type == T::Move || e.type == T::Release) touches.push_back(e);
            if (e.type == T::KeyDown && e.key <= Key::Down && world->roomName() == "rLevel11") ++flown;
        }
    };
    sdl::GameWindow window(*world, options);
    ASSERT_TRUE(window.open());

    kestrava::Autoplay pilot(*world, kestrava::Autoplay::Hand::Keys);
    const std::vector<std::string> screens = {"rMenu", "rChapters", "rChapter1", "rControls"};
    std::vector<std::string> rooms;
    int inRoom = 0;
    Key tapped = Key::Confirm;
    bool lifting = false, won = false;
    double left = 1e9, right = -1e9;  // how far the ship went either way
    for (int frame = 0; frame < 12000 && !won; ++frame) {
        const std::string room = world->roomName();
        if (rooms.empty() || rooms.back() != room) {
            rooms.push_back(room);
            inRoom = 0;
        }
        ++inRoom;
        if (lifting) {
            hand.set(tapped, false);  // a tap: down one frame, up the next
            lifting = false;
        } else if (room == "rLevel11") {
            for (const auto& e : pilot.eventsFor(world->frame() + 1)) hand.set(e.key, e.type == T::KeyDown);
        } else if (std::find(screens.begin(), screens.end(), room) != screens.end() && inRoom % 30 == 10) {
            // On the screens: down until the ring is on the chapter's first level, then confirm;
            // elsewhere the first button is the one to press. Tried again while the screen stays.
            engine::Instance* ringed = gametest::ringedButton(*world);
            tapped = room == "rChapter1" && !(ringed && ringed->kindName() == "oLevelSelect") ? Key::Down : Key::Confirm;
            hand.set(tapped, true);
            lifting = true;
        }
        window.pollEvents();
        window.advance(sdl::kStep);
        won = world->exists(kestrava::kindRef<kestrava::oWinBox>());
        if (const auto* ship = world->first<kestrava::oPlayer>(); ship && room == "rLevel11") {
            left = std::min(left, ship->x);
            right = std::max(right, ship->x);
        }
    }
    ASSERT_TRUE(won) << "stopped in " << world->roomName() << ", health " << g().playerHealth;
    EXPECT_EQ(g().levelUnlocked, 2);
    EXPECT_TRUE(touches.empty()) << touches.size() << " touches reached the game";
    EXPECT_GT(flown, 20) << "the device flew the ship";
    EXPECT_GT(right - left, 150) << "the ship went from side to side";
    std::vector<std::string> road = screens;
    road.push_back("rLevel11");
    std::vector<std::string> seen;
    for (const auto& r : rooms)
        if (std::find(road.begin(), road.end(), r) != road.end()) seen.push_back(r);
    EXPECT_EQ(seen, road) << "from the main menu through the screens into the level";
}

INSTANTIATE_TEST_SUITE_P(Devices, OneDeviceTest, ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& info) { return info.param == Device::Keyboard ? "Keyboard" : "Gamepad"; });

}  // namespace
