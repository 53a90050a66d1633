// The desktop's keyboard and gamepads as the game's few keys: the four directions (arrows, WASD, a
// gamepad's d-pad and left stick), confirm (Enter, Space, the A button) and pause (Escape, Start).
// Several ways to hold one direction count as one key: it goes down with the first and up with the
// last. Gamepads are SDL game controllers, read through SDL's mapping database (and a file of extra
// mappings, when there is one); of several, the one last used is the player's choice, and only its
// input counts until another is used.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace sdl {

class DesktopInput {
public:
    // `preferred` is the remembered gamepad's GUID (empty: the first one found). `chosen` hears of
    // a new choice, to keep it between runs.
    explicit DesktopInput(std::string preferred = {}, std::function<void(const std::string&)> chosen = {});
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // Opens SDL's game controllers and reads extra mappings from `mappingFile` when it exists.
    // False (with SDL's reason in error()) when the gamepads cannot be used; the keyboard still works.
    bool openGamepads(const std::string& mappingFile = {});

    // Translates one SDL event into the game's events, appended to `out`. Returns true when the
    // event was the keyboard's or a gamepad's (handled here), false for anything else.
    bool handle(const SDL_Event& e, std::vector<engine::InputEvent>& out);

    // Lets go of every held key (the window lost the focus), appending their releases.
    void releaseAll(std::vector<engine::InputEvent>& out);

    [[nodiscard]] const std::string& chosenGamepad() const { return preferred_; }
    [[nodiscard]] SDL_JoystickID activeGamepad() const { return active_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    // The ways to hold a key; each is one bit of a key's holders.
    enum Source : unsigned { kArrows = 1, kLetters = 2, kPad = 4, kStickX = 8, kStickY = 16, kKeypad = 32, kPadButton = 64 };

    void hold(engine::Key k, Source s, bool down, std::vector<engine::InputEvent>& out);
    void stick(bool vertical, int value, std::vector<engine::InputEvent>& out);
    void open(int deviceIndex);
    void close(SDL_JoystickID id, std::vector<engine::InputEvent>& out);
    // Whether input from this gamepad counts; using a new one makes it the choice.
    bool use(SDL_JoystickID id);

    std::array<unsigned, engine::kKeyCount> holders_{};
    std::string preferred_;
    std::function<void(const std::string&)> chosen_;
    std::vector<SDL_GameController*> pads_;
    SDL_JoystickID active_ = -1;
    int stickX_ = 0, stickY_ = 0;  // -1, 0, 1: where the stick points on each axis
    bool subsystem_ = false;
    std::string error_;
};

}  // namespace sdl
