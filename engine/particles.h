// Particle systems: kinds of particle with ranges of shape, size, speed, direction, colour, opacity
// and life; emitters that stream or burst particles over a region; advanced a frame (or N) at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/draw.h"
#include "engine/geometry.h"
#include "engine/random.h"

namespace engine {

// Line: a streak turned along the particle's motion, `size` being half its length.
enum class ParticleShape { Pixel, Disk, Square, Ring, Sprite, Line };

// The standard shapes that a kind's sizes are often given against ("0.1 of the line shape"): a line
// 256 px long and a disk 64 px in radius.
constexpr double kLineShapeHalfLength = 128;
constexpr double kDiskShapeRadius = 64;

// How a particle takes its colour from the kind's two colours.
enum class ParticleColour {
    OverLife,   // blends from the first to the second over the particle's life
    RandomMix,  // a mix of the two chosen at random at birth and kept
};

struct ParticleKind {
    ParticleShape shape = ParticleShape::Disk;
    SpriteId sprite = kNoSprite;  // for ParticleShape::Sprite
    double sizeMin = 4, sizeMax = 4, sizeGrow = 0;  // radius or half side, in pixels; grow per frame
    double lineWidth = 0;  // Line: its thickness in pixels, 0 for the thinnest the screen shows
    double speedMin = 0, speedMax = 0, speedGrow = 0;
    double directionMin = 0, directionMax = 0;
    // The direction swings up to this many degrees to either side, once every wobblePeriod frames,
    // each particle from a phase of its own.
    double directionWobble = 0;
    int wobblePeriod = 60;
    double gravity = 0, gravityDirection = 270;
    Colour colourStart = kWhite, colourEnd = kWhite;
    ParticleColour colourMode = ParticleColour::OverLife;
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

    // From now on the system draws its chances from a generator of its own, seeded here, and not
    // from the one its caller passes: decoration that leaves the sequence of play untouched.
    void ownRandom(std::uint64_t seed) { own_.emplace(seed); }

    int addKind(ParticleKind kind);
    int addEmitter(Emitter e);
    Emitter& emitter(int i) { return emitters_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const ParticleKind& kind(int i) const { return kinds_[static_cast<std::size_t>(i)]; }

    void burst(Random& rng, int emitter, int kind, int count);
    void create(Random& rng, double x, double y, int kind, int count);
    // Ages, moves and removes particles, and runs the emitters' streams, `frames` times.
    void advance(Random& rng, int frames = 1);
    // Advances `frames` frames as if each emitter had been carried from (dx, dy) per frame away
    // back to where it stands now: weather that has been falling over a moving view for a while.
    void advanceTrailing(Random& rng, int frames, double dx, double dy);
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
        Colour colour;       // RandomMix only
        double wobblePhase;  // degrees
        double wobbleNow;    // the swing given to its direction so far
    };
    void advanceOnce(Random& rng);
    void spawn(Random& rng, double x, double y, int kind);
    void spawnIn(Random& rng, const Emitter& e, int kind);

    Random& pick(Random& given) { return own_ ? *own_ : given; }

    double depth_;
    std::optional<Random> own_;
    std::vector<ParticleKind> kinds_;
    std::vector<Emitter> emitters_;
    std::vector<Particle> particles_;
    std::vector<Vec2> pulls_;  // each kind's gravity as a step of speed, for the frame being advanced
};

}  // namespace engine
