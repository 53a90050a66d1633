// The small objects that serve a level as a whole.
//
// `oSurfaceResize` (ordinary levels) and `oSurfaceResizeBoss` (boss levels) reset the run's score
// and candies, make the candy bar (and in ordinary levels the cloud maker and the power buttons),
// shake the screen through the view's angle while `shake` runs down, keep the power buttons at the
// bottom of the view and drive the upper background layers. The ordinary one also shows how far the
// finish line is: a pointer that climbs the way bar as the ship nears it. Both must be created after
// the level controller, the ship and the finish line.
//
// `oEmptyCollider` stops the view when it comes into view at the top, `oBG2Control` keeps the upper
// layers moving while a box holds the level, and `oFlusher` releases the textures when its room ends.
#pragma once

#include "core/object.h"
#include "engine/world.h"

namespace kestrava {

class oCollider;

// Releases the picture textures held in video memory, so that only what the next room draws is
// loaded again. The desktop drops its atlas pages and reloads them on demand; headless has none.
void scrFlush(engine::World& w);

class oSurfaceResize : public GameObject {
    KIND(oSurfaceResize, GameObject)
public:
    static constexpr double kWayX = 50, kWayY = 293;
    // The pointer's place on the way bar: at the top of the bar when the ship is at the finish,
    // kPointerRange further down when it is as far away as at the start.
    static constexpr double kPointerTop = 223, kPointerRange = 140;

    double initDistance = 0;    // from the ship to the finish line as the level starts
    double actualDistance = 0;  // the same now, while the ship is below the finish line

    void onCreate() override;
    void onStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The pointer's y in the view, from the view's top edge.
    [[nodiscard]] double pointerOffset() const;
};

class oSurfaceResizeBoss : public GameObject {
    KIND(oSurfaceResizeBoss, GameObject)
public:
    static constexpr double kStartBG2speed = -2;  // the upper layers drift upward until a boss says otherwise

    void onCreate() override;
    void onStep() override;
};

// The stop marker: the level stands still from the moment it comes into view at the top, and the
// ground goes on scrolling underneath.
class oEmptyCollider : public GameObject {
    KIND(oEmptyCollider, GameObject)
public:
    static void declare(engine::Declare<oEmptyCollider>& d);
    void onCreate() override { visible = false; }

private:
    void comesIntoView(oCollider&);
};

// Keeps background layers 1 and 2 at twice the speed of layer 0; the pause and game-over boxes
// leave it running.
class oBG2Control : public GameObject {
    KIND(oBG2Control, GameObject)
public:
    void onStep() override;
};

class oFlusher : public GameObject {
    KIND(oFlusher, GameObject)
public:
    static constexpr double kCorner = 30;
    void onStep() override;
    void onRoomEnd() override { scrFlush(world()); }
};

// Registers the level surface objects (the game's assembly calls it before any room loads).
void registerSurfaceKinds();

}  // namespace kestrava
