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
};

}  // namespace kestrava
