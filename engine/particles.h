// Particle systems: kinds of particle with ranges of shape, size, speed, direction, colour, opacity
// and life; emitters that stream or burst particles over a region; advanced a frame (or N) at a time.
#pragma once

#include <vector>

#include "engine/draw.h"
#include "engine/geometry.h"
#include "engine/random.h"

namespace engine {

enum class ParticleShape { Pixel, Disk, Square, Ring, Sprite };

struct ParticleKind {
    ParticleShape shape = ParticleShape::Disk;
    SpriteId sprite = kNoSprite;  // for ParticleShape::Sprite
    double sizeMin = 4, sizeMax = 4, sizeGrow = 0;  // radius or half side, in pixels; grow per frame
    double speedMin = 0, speedMax = 0, speedGrow = 0;
    double directionMin = 0, directionMax = 0;
    double gravity = 0, gravityDirection = 270;
    Colour colourStart = kWhite, colourEnd = kWhite;  // blended over the particle's life
    double alphaStart = 1, alphaEnd = 1;
    int lifeMin = 30, lifeMax = 30;  // frames
    bool additive = false;
};

enum class EmitterShape { Rectangle, Ellipse };

struct Emitter {
    Rect region;
    EmitterShape shape = EmitterShape::Rectangle;
    int kind = 0;
    // Particles per frame; a negative n gives one particle with a chance of 1 in -n each frame.
    int stream = 0;
};

class ParticleSystem {
public:
    explicit ParticleSystem(double depth = 0) : depth_(depth) {}

    int addKind(ParticleKind kind);
    int addEmitter(Emitter e);
    Emitter& emitter(int i) { return emitters_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const ParticleKind& kind(int i) const { return kinds_[static_cast<std::size_t>(i)]; }

    void burst(Random& rng, int emitter, int kind, int count);
    void create(Random& rng, double x, double y, int kind, int count);
    // Ages, moves and removes particles, and runs the emitters' streams, `frames` times.
    void advance(Random& rng, int frames = 1);
    void draw(Draw& d) const;
    void clear() { particles_.clear(); }

    [[nodiscard]] double depth() const { return depth_; }
    void setDepth(double d) { depth_ = d; }
    [[nodiscard]] std::size_t count() const { return particles_.size(); }

private:
    struct Particle {
        int kind;
        double x, y, hspeed, vspeed, size;
        int age, life;
    };
    void spawn(Random& rng, double x, double y, int kind);
    void spawnIn(Random& rng, const Emitter& e, int kind);

    double depth_;
    std::vector<ParticleKind> kinds_;
    std::vector<Emitter> emitters_;
    std::vector<Particle> particles_;
};

}  // namespace engine
