/*
 * Converts points between the display and the room, and turns a frame's input events into
 * reactions of the active instances. InputState keeps the touch in display pixels and derives its
 * room position through the view, so the touch can be placed again whenever the view moves. Events
 * are handled in order, each updating the held state before the instances react to it; holding and
 * sliding off are judged once, after the last event.
 */
#include "engine/view.h"

namespace engine {

namespace {
// Turns counterclockwise on a y-down plane: (1, 0) by 90 degrees becomes (0, -1), which points up.
Vec2 rotate(Vec2 v, double deg) {
    const double c = dcos(deg), s = dsin(deg);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}
}  // namespace

// ---- the view ------------------------------------------------------------------------------------

Vec2 View::displayToRoom(double dx, double dy) const {
    // Offsets are taken from the port's centre and scaled before turning. With the default sizes,
    // display (360, 360) is 240 room pixels right of centre: room (720, 720) at angle 0, (480,
    // 480) at angle 90.
    const double ox = (dx - portX - portW / 2) * (w / portW);
    const double oy = (dy - portY - portH / 2) * (h / portH);
    const Vec2 r = rotate({ox, oy}, angle);
    return {x + w / 2 + r.x, y + h / 2 + r.y};
}

Vec2 View::roomToDisplay(double rx, double ry) const {
    // The exact inverse of displayToRoom, so the turn is undone first and each axis scaled after
    // it; the two scales may differ.
    const Vec2 r = rotate({rx - x - w / 2, ry - y - h / 2}, -angle);
    return {portX + portW / 2 + r.x * (portW / w), portY + portH / 2 + r.y * (portH / h)};
}

// ---- input ---------------------------------------------------------------------------------------

void InputState::deliver(const std::vector<InputEvent>& input, const View& view, InstanceStore& instances) {
    auto under = [&](auto&& fn) {
        instances.eachActive([&](Instance& i) {
            if (i.kindInfo().wantsPointer && i.shape().contains(touchRoom_.x, touchRoom_.y)) fn(i);
        });
    };
    // The view may have moved since the last frame while the finger stayed still.
    touchRoom_ = view.displayToRoom(touchDisplay_.x, touchDisplay_.y);
    for (const auto& ev : input) {
        switch (ev.type) {
            case InputEvent::Type::Press:
                touchHeld_ = true;
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view.displayToRoom(ev.x, ev.y);
                instances.eachActive([](Instance& i) { i.onPressAnywhere(); });
                under([](Instance& i) {
                    // Set before the reaction, so a slide off later in this same frame still
                    // counts as leaving.
                    i.pointerInside_ = true;
                    i.onPress();
                });
                break;
            case InputEvent::Type::Move:
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view.displayToRoom(ev.x, ev.y);
                break;
            case InputEvent::Type::Release:
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view.displayToRoom(ev.x, ev.y);
                // Cleared first, so a release reaction that asks touchHeld() gets false.
                touchHeld_ = false;
                instances.eachActive([](Instance& i) { i.onReleaseAnywhere(); });
                under([](Instance& i) { i.onRelease(); });
                // The finger is off the glass: nothing is under it any more, and nothing is left.
                instances.clearPointerInside();
                break;
            case InputEvent::Type::Back: instances.eachActive([](Instance& i) { i.onBackKey(); }); break;
            case InputEvent::Type::KeyDown: {
                // A key already held is not pressed again (a second device giving the same key).
                bool& held = keys_[static_cast<std::size_t>(ev.key)];
                if (held) break;
                held = true;
                instances.eachActive([&](Instance& i) { i.onKeyPress(ev.key); });
                break;
            }
            case InputEvent::Type::KeyUp: keys_[static_cast<std::size_t>(ev.key)] = false; break;
            case InputEvent::Type::FocusLost:
                focused_ = false;
                instances.eachActive([](Instance& i) { i.onFocusLost(); });
                break;
            case InputEvent::Type::FocusGained:
                focused_ = true;
                instances.eachActive([](Instance& i) { i.onFocusGained(); });
                break;
        }
    }
    // Runs once per frame, the frame of the press included; a press and release within one frame
    // give no hold.
    if (touchHeld_) instances.eachActive([](Instance& i) { i.onHoldAnywhere(); });
    if (!touchHeld_) return;
    // A held touch that slides off an object leaves it.
    instances.eachActive([&](Instance& i) {
        if (!i.kindInfo().wantsPointer) return;
        const bool inside = i.shape().contains(touchRoom_.x, touchRoom_.y);
        if (i.pointerInside_ && !inside) {
            i.pointerInside_ = false;
            i.onLeave();
        } else {
            // Sliding onto an object marks it without a press, so sliding off again still calls
            // onLeave.
            i.pointerInside_ = inside;
        }
    });
}

}  // namespace engine
