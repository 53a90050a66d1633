// The two invisible bars that the level controller keeps glued to the view: `oCollider` rides just
// above it, so touching it means coming into view at the top; `oCollider2` rides 300 pixels below
// it, so touching it means having fallen behind. Both span the room's 1152-pixel width from their x
// (rooms place them at x 0) and are never drawn.
#pragma once

#include "core/object.h"

namespace kestrava {

class oCollider : public GameObject {
    KIND(oCollider, GameObject)
public:
    static void declare(engine::Declare<oCollider>& d) { d.sprite("sCollider"); }
    void onCreate() override { visible = false; }
};

class oCollider2 : public GameObject {
    KIND(oCollider2, GameObject)
public:
    static void declare(engine::Declare<oCollider2>& d) { d.sprite("sCollider"); }
    void onCreate() override { visible = false; }
};

}  // namespace kestrava
