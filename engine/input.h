// Touches and keys as they reach the world, in display pixels. The mouse is the finger; the keyboard
// and a gamepad arrive as the same few keys (the four directions, the key that presses the focused
// button, the pause key). The window losing or regaining the focus comes the same way, so that a
// recorded session replays it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class Key { Left, Right, Up, Down, Confirm, Pause };
constexpr std::size_t kKeyCount = 6;

struct InputEvent {
    enum class Type { Press, Move, Release, Back, KeyDown, KeyUp, FocusLost, FocusGained };
    Type type = Type::Press;
    double x = 0, y = 0;  // display pixels, for touches
    Key key = Key::Left;  // for key events
};

// Where a frame's input comes from: the desktop's event queue, a script, a bot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // The events of the given frame, in the order they happened.
    virtual std::vector<InputEvent> eventsFor(long long frame) = 0;
};

}  // namespace engine
