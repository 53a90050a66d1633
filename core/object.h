// The common base of the game's objects: the engine's instance, with the game's state and the
// platform's services at hand in the words the game's rules use.
#pragma once

#include "core/assets.h"
#include "core/globals.h"
#include "engine/instance.h"
#include "engine/world.h"

namespace kestrava {

class GameObject : public engine::Instance {
public:
    Globals& g() const { return world().state<Globals>(); }
    engine::Audio& audio() const { return world().audio(); }
    engine::Random& random() const { return world().random(); }
    engine::View& view() const { return world().view(); }

    template <typename T>
    T& create(double px, double py) const { return world().create<T>(px, py); }
    template <typename T>
    bool exists() const { return world().exists<T>(); }
    template <typename T>
    T* first() const { return world().first<T>(); }
    engine::SpriteId spriteOf(engine::SpriteRef s) const { return world().sprite(s); }

    // The picture drawn twice more over itself with its light added, so it shines near white for as
    // long as it is drawn so: the flash of a hit. `strength` 0..1 is how near white.
    void drawLit(engine::Draw& d, double strength) const {
        engine::SpriteLook lit = look();
        lit.tint = engine::kWhite;
        lit.alpha = strength;
        d.setBlend(engine::Blend::Add);
        drawSelf(d, lit);
        drawSelf(d, lit);
        d.setBlend(engine::Blend::Normal);
    }
};

}  // namespace kestrava
