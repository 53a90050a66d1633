#include "core/focus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/assets.h"
#include "core/links.h"
#include "core/shared_kinds.h"

namespace kestrava {

namespace {

// A steerable ship takes the keys for itself.
bool shipSteered(engine::World& w) {
    bool steered = false;
    w.forEach(engine::kindOf<oPlayer>(), [&](engine::Instance& i) {
        if (static_cast<oPlayer&>(i).canDrag == 1) steered = true;
    });
    return steered;
}

bool inView(const engine::View& v, const engine::Rect& r) {
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return cx >= v.x && cx <= v.x + v.w && cy >= v.y && cy <= v.y + v.h;
}

std::vector<engine::Instance*>::const_iterator nearestMiddle(const engine::World& w,
                                                            const std::vector<engine::Instance*>& list) {
    const engine::View& v = w.view();
    const double mx = v.x + v.w / 2, my = v.y + v.h / 2;
    return std::min_element(list.begin(), list.end(), [&](const engine::Instance* a, const engine::Instance* b) {
        return std::hypot(a->x - mx, a->y - my) < std::hypot(b->x - mx, b->y - my);
    });
}

}  // namespace

std::vector<engine::Instance*> focusCandidates(engine::World& w) {
    std::vector<engine::Instance*> out;
    if (shipSteered(w)) return out;
    w.eachActive([&](engine::Instance& i) {
        if (i.focusable() && i.visible && inView(w.view(), i.shape().bounds())) out.push_back(&i);
    });
    // Buttons side by side count as one row when their centres are within a few pixels.
    std::stable_sort(out.begin(), out.end(), [](const engine::Instance* a, const engine::Instance* b) {
        if (std::abs(a->y - b->y) > 8) return a->y < b->y;
        return a->x < b->x;
    });
    return out;
}

engine::Instance* MenuFocus::focused(engine::World& w) const {
    if (!shown_) return nullptr;
    const auto list = focusCandidates(w);
    for (engine::Instance* i : list)
        if (i->handle() == on_) return i;
    return list.empty() ? nullptr : *nearestMiddle(w, list);
}

void MenuFocus::input(engine::World& w, const engine::InputEvent& ev) {
    using T = engine::InputEvent::Type;
    if (ev.type == T::Press) {
        shown_ = false;
        return;
    }
    if (ev.type != T::KeyDown) return;
    const auto list = focusCandidates(w);
    if (list.empty()) return;
    auto at = std::find_if(list.begin(), list.end(), [&](engine::Instance* i) { return i->handle() == on_; });
    // The ring comes up on the button nearest the middle of the screen: the main one of most screens.
    // Shown already while its button has gone (a new screen), it stands there as drawn, and a key
    // moves it on from there.
    const bool wasShown = shown_;
    if (at == list.end()) at = nearestMiddle(w, list);
    shown_ = true;
    switch (ev.key) {
        case engine::Key::Up:
            if (wasShown) at = at == list.begin() ? list.end() - 1 : at - 1;
            break;
        case engine::Key::Down:
            if (wasShown) at = at + 1 == list.end() ? list.begin() : at + 1;
            break;
        case engine::Key::Confirm: {
            // A tap, press and release in one frame: the button shows its click and acts as a tap makes it.
            engine::Instance& b = **at;
            b.onPress();
            b.onRelease();
            break;
        }
        default: break;
    }
    on_ = (*at)->handle();
}

void MenuFocus::draw(engine::World& w, engine::Draw& d) const {
    engine::Instance* i = focused(w);
    if (!i) return;
    const engine::SpriteId corner = w.sprite(sFocusCorner);
    if (!w.sprites().valid(corner)) return;
    const engine::Rect r = i->shape().bounds();
    d.sprite(corner, 0, r.left, r.top);
    d.sprite(corner, 0, r.right, r.top, {.xscale = -1});
    d.sprite(corner, 0, r.left, r.bottom, {.yscale = -1});
    d.sprite(corner, 0, r.right, r.bottom, {.xscale = -1, .yscale = -1});
}

void installMenuFocus(engine::World& w) {
    auto focus = std::make_shared<MenuFocus>();
    w.onInput([focus](engine::World& world, const engine::InputEvent& ev) { focus->input(world, ev); });
    w.onDrawTop([focus](engine::World& world, engine::Draw& d) { focus->draw(world, d); });
}

}  // namespace kestrava
