// The weather a level room can hold: rain, snow and thunderstorms. It is only decoration: nothing
// touches it, it changes no game value, and it draws its chances from generators of its own (seeded
// from the game's seed), so a level plays the same with the weather or without it.
//
// Rain and snow are particle systems that live as long as their weather object, or until the room
// ends. A storm now and then sends a lightning bolt down from the top of the view and lights the sky
// with a flash; a player who asks for fewer flashes gets the bolts without the flash.
#pragma once

#include <vector>

#include "core/object.h"
#include "engine/particles.h"
#include "engine/random.h"

namespace kestrava {

// A generator for one piece of weather: the game's seed and the instance's serial, so two storms of
// one room differ and the same seed gives the same sky.
engine::Random weatherRandom(const engine::Instance& self, std::uint64_t salt);

// What rain and snow share: a particle system of one kind and one emitter that keeps to the top of
// the view, already full when the room starts.
class Precipitation : public GameObject {
    KIND(Precipitation, GameObject)
public:
    void onStep() override;
    void onDestroy() override;
    void onRoomEnd() override { system_ = nullptr; }  // the room takes its systems with it

    [[nodiscard]] const engine::ParticleSystem* system() const { return system_; }

protected:
    struct Fall {
        double depth;
        engine::ParticleKind kind;
        engine::EmitterShape shape;
        double left, right;        // the emitter's extent across the room, from its left and right edges
        double above, aboveLow;    // its top and bottom edges, this far above the view's top
        int perFrame;
        int advance;               // frames of weather that have already fallen when the room starts
        std::uint64_t salt;
    };
    void start(const Fall& fall);

private:
    [[nodiscard]] engine::Rect emitterArea() const;

    const Fall* fall_ = nullptr;
    engine::ParticleSystem* system_ = nullptr;
    int emitter_ = -1;
};

// Rain: blue streaks, lit additively, falling down and to the left in front of everything that plays.
class objRain3 : public Precipitation {
    KIND(objRain3, Precipitation)
public:
    static constexpr double kDepth = -10;
    // Long enough for the drops to have reached the bottom of the screen when the room starts.
    static constexpr int kAdvance = 150;
    void onCreate() override;
};

// Snow: white and silver flakes drifting slowly down behind the play, swaying as they fall. Like the
// rain it keeps to the top of the view: flakes that fell only from where the view stood at the start
// would be left below the screen within seconds, and an ice level snows from its start to its finish.
class objSnow : public Precipitation {
    KIND(objSnow, Precipitation)
public:
    static constexpr double kDepth = 5;
    // The flakes fall slowly, so they take this long to come down the whole screen.
    static constexpr int kAdvance = 200;
    void onCreate() override;
};

// A thunderstorm: one frame in 80, on average, a bolt from a random point at the view's top and a
// flash of the sky.
class objThunder : public GameObject {
    KIND(objThunder, GameObject)
public:
    static constexpr double kChance = 80;
    void onCreate() override;
    void onStep() override;

private:
    engine::Random rng_;
};

struct BoltPoint {
    double x, y;
};

// A lightning bolt: rebuilt at random every frame from where the last frame's stroke ended, so it
// flickers and creeps on while it fades over nine frames.
class objThunder_fork_complex : public GameObject {
    KIND(objThunder_fork_complex, GameObject)
public:
    static constexpr double kDepth = -10;
    static constexpr engine::Colour kColour = 0xD9A0FF;

    double alpha = 1;
    int _irr = 40;     // points in the main stroke
    double _ml = 20;   // the longest step between two points
    double _br = 18;   // a branch starts at a point with a chance of 1 in this
    double _x = 0, _y = 0;  // where the next stroke starts

    void onCreate() override;
    void onEndStep() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    [[nodiscard]] const std::vector<BoltPoint>& mainStroke() const { return main_; }
    [[nodiscard]] const std::vector<std::vector<BoltPoint>>& branches() const { return branches_; }

private:
    void build();
    std::vector<BoltPoint> main_;
    std::vector<std::vector<BoltPoint>> branches_;
    engine::Random rng_;
};

// The sky's flash: a pale light over the view that brightens for six frames and fades for six.
class objThunder_sheet : public GameObject {
    KIND(objThunder_sheet, GameObject)
public:
    static constexpr double kDepth = -10;
    static constexpr double kStep = 0.2;
    static constexpr int kLife = 120;

    double opacity = 0;
    int fadein = 1;

    static void declare(engine::Declare<objThunder_sheet>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;
};

void registerWeatherKinds();

}  // namespace kestrava
