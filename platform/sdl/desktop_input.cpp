/*
 * Turns SDL keyboard and gamepad events into the game's key events. Each game key has a word of
 * bits in holders_, one bit per way of holding it, and hold() sends an event only when that word
 * becomes zero or stops being zero. handle() feeds it directly for keys and buttons, and through
 * stick() for the axes. Gamepads come and go through open() and close(), while use() moves the
 * choice to the one whose button was pressed.
 */
#include "platform/sdl/desktop_input.h"

#include <algorithm>
#include <filesystem>

namespace sdl {

namespace {

using engine::Key;

// The stick counts as pushed past a third of its travel and as let go under a quarter, so a
// thumb resting near the edge does not flicker the key.
constexpr int kStickPush = 11000, kStickLetGo = 8000;

std::string guidOf(SDL_GameController* pad) {
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(pad)), text, sizeof text);
    return text;
}

// The instance id stays with a gamepad while it is connected, whereas device indexes shift as
// others come and go, so open gamepads are told apart by this id.
SDL_JoystickID idOf(SDL_GameController* pad) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)); }

}  // namespace

DesktopInput::DesktopInput(std::string preferred, std::function<void(const std::string&)> chosen)
    : preferred_(std::move(preferred)), chosen_(std::move(chosen)) {}

DesktopInput::~DesktopInput() {
    // The gamepads have to be closed while their subsystem is still up, and it is quit only if
    // openGamepads started it.
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopInput::openGamepads(const std::string& mappingFile) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    std::error_code ec;
    // A mapping file that cannot be read leaves its reason in error_ but does not stop the
    // gamepads: the result is still true.
    if (!mappingFile.empty() && std::filesystem::exists(mappingFile, ec) &&
        SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0)
        error_ = mappingFile + ": " + SDL_GetError();
    // The gamepads plugged in now; later ones arrive as events (and those already open are not opened twice).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    return true;
}

void DesktopInput::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = idOf(pad);
    // A gamepad present at the start can come both from the loop in openGamepads and as an added
    // event. SDL then returns the same gamepad with its use count raised, so this close gives back
    // only the extra use.
    if (std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) { return idOf(p) == id; })) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_.push_back(pad);
    // The remembered gamepad takes over as soon as it is there; without one, the first to arrive.
    if (active_ < 0 || (!preferred_.empty() && guidOf(pad) == preferred_)) active_ = id;
}

void DesktopInput::close(SDL_JoystickID id, std::vector<engine::InputEvent>& out) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) { return idOf(p) == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    if (id != active_) return;
    // A gamepad pulled out lets go of everything it held.
    for (std::size_t k = 0; k < holders_.size(); ++k)
        for (unsigned s : {kPad, kStickX, kStickY, kPadButton}) hold(static_cast<Key>(k), static_cast<Source>(s), false, out);
    // The holds were dropped without going through stick(), so its memory must be cleared too.
    // Otherwise a push in the same direction later would look unchanged and send nothing.
    stickX_ = stickY_ = 0;
    // The first gamepad left takes over, but preferred_ stays as it was, so the remembered one
    // becomes active again when it is plugged back in.
    active_ = pads_.empty() ? -1 : idOf(pads_.front());
}

// Only a button press on a gamepad that is not active changes preferred_ and tells chosen_; the
// automatic picks in open() and close() are not reported as the player's choice.
bool DesktopInput::use(SDL_JoystickID id) {
    if (id == active_) return true;
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) { return idOf(p) == id; });
    if (it == pads_.end()) return false;
    active_ = id;
    preferred_ = guidOf(*it);
    if (chosen_) chosen_(preferred_);
    return true;
}

// Sets or clears one source's bit and reports only the key's first hold and last release. With the
// left arrow down the word is 1 and KeyDown is sent; adding A makes it 3, letting go of the arrow
// leaves 2, both silent; letting go of A gives 0 and KeyUp.
void DesktopInput::hold(Key k, Source s, bool down, std::vector<engine::InputEvent>& out) {
    unsigned& h = holders_[static_cast<std::size_t>(k)];
    const bool was = h != 0;
    h = down ? (h | s) : (h & ~static_cast<unsigned>(s));
    if (was == (h != 0)) return;
    engine::InputEvent ev;
    ev.type = h ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    ev.key = k;
    out.push_back(ev);
}

void DesktopInput::stick(bool vertical, int value, std::vector<engine::InputEvent>& out) {
    int& at = vertical ? stickY_ : stickX_;
    const int magnitude = std::abs(value);
    int now = at;
    // Between the two thresholds the previous direction stands: 12000 gives 1, a fall to 9000
    // keeps it, and 7000 gives 0. Starting from rest, 9000 stays 0.
    if (magnitude >= kStickPush) now = value < 0 ? -1 : 1;
    else if (magnitude < kStickLetGo) now = 0;
    if (now == at) return;
    at = now;
    const Source s = vertical ? kStickY : kStickX;
    // SDL's vertical axis grows downwards, so negative values mean Up.
    const Key less = vertical ? Key::Up : Key::Left, more = vertical ? Key::Down : Key::Right;
    hold(less, s, now < 0, out);
    hold(more, s, now > 0, out);
}

bool DesktopInput::handle(const SDL_Event& e, std::vector<engine::InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The system's key repeats are swallowed here but still count as handled.
            if (down && e.key.repeat) return true;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_LEFT: hold(Key::Left, kArrows, down, out); return true;
                case SDL_SCANCODE_RIGHT: hold(Key::Right, kArrows, down, out); return true;
                case SDL_SCANCODE_UP: hold(Key::Up, kArrows, down, out); return true;
                case SDL_SCANCODE_DOWN: hold(Key::Down, kArrows, down, out); return true;
                case SDL_SCANCODE_A: hold(Key::Left, kLetters, down, out); return true;
                case SDL_SCANCODE_D: hold(Key::Right, kLetters, down, out); return true;
                case SDL_SCANCODE_W: hold(Key::Up, kLetters, down, out); return true;
                case SDL_SCANCODE_S: hold(Key::Down, kLetters, down, out); return true;
                case SDL_SCANCODE_RETURN:
                    // Alt+Enter is the full screen's, not a press.
                    if (e.key.keysym.mod & KMOD_ALT) return false;
                    hold(Key::Confirm, kArrows, down, out);
                    return true;
                case SDL_SCANCODE_KP_ENTER: hold(Key::Confirm, kKeypad, down, out); return true;
                case SDL_SCANCODE_SPACE: hold(Key::Confirm, kLetters, down, out); return true;
                case SDL_SCANCODE_ESCAPE:
                    // Escape is also the phone's back key, for a game that believes it runs on one.
                    if (down) out.push_back({engine::InputEvent::Type::Back, 0, 0, Key::Left});
                    hold(Key::Pause, kArrows, down, out);
                    return true;
                default: return false;
            }
        }
        // In an added event `which` is a device index, as open() expects; in a removed event it is
        // the instance id that close() looks for.
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which, out); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // A button pressed on another gamepad makes that one the player's; releases of the
            // others are no one's.
            if (down ? !use(e.cbutton.which) : e.cbutton.which != active_) return true;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: hold(Key::Left, kPad, down, out); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: hold(Key::Right, kPad, down, out); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: hold(Key::Up, kPad, down, out); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: hold(Key::Down, kPad, down, out); break;
                case SDL_CONTROLLER_BUTTON_A: hold(Key::Confirm, kPadButton, down, out); break;
                case SDL_CONTROLLER_BUTTON_START: hold(Key::Pause, kPadButton, down, out); break;
                // Buttons without a game key send nothing, yet pressing one has already made its
                // gamepad the active one.
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Moving a stick never switches gamepads, so one that drifts at rest cannot take over
            // from the gamepad in use.
            if (e.caxis.which != active_) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(false, e.caxis.value, out);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick(true, e.caxis.value, out);
            return true;
        default: return false;
    }
}

// Clears each held key's sources at once and sends a single KeyUp for it, however many held it.
// The real release arriving later finds its bit already clear and sends nothing. A stick still
// pushed counts as a fresh push at its next axis event.
void DesktopInput::releaseAll(std::vector<engine::InputEvent>& out) {
    for (std::size_t k = 0; k < holders_.size(); ++k) {
        if (holders_[k] == 0) continue;
        holders_[k] = 0;
        engine::InputEvent ev;
        ev.type = engine::InputEvent::Type::KeyUp;
        ev.key = static_cast<Key>(k);
        out.push_back(ev);
    }
    stickX_ = stickY_ = 0;
}

}  // namespace sdl
