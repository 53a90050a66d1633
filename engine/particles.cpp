/*
 * Simulates and draws short-lived particles whose look and motion come from shared kinds, referred
 * to by index. Particles are born through spawn, either at a given point or at a random place in
 * an emitter's region. A frame moves the living, drops those whose life is over and then runs the
 * emitters' streams, so a newborn is first moved in the following frame. Both advance methods draw
 * from the system's own generator if one was seeded. Drawing changes no particle and works out
 * colour and opacity from age over life.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry.h"

namespace engine {

namespace {
// An empty or reversed range gives lo and takes nothing from the generator, so giving a fixed
// value a real range shifts the random sequence that follows.
double between(Random& rng, double lo, double hi) { return hi > lo ? lo + rng.real(hi - lo) : lo; }

Colour mix(Colour a, Colour b, double t) {
    auto ch = [&](int shift) {
        const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        // Channels are blended apart so that none carries into its neighbour: 0x20 towards 0x40 at
        // t = 0.25 is 32 + 32 * 0.25 = 40.
        return static_cast<Colour>(std::lround(va + (vb - va) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}
}  // namespace

int ParticleSystem::addKind(ParticleKind kind) {
    kinds_.push_back(kind);
    return static_cast<int>(kinds_.size()) - 1;
}

int ParticleSystem::addEmitter(Emitter e) {
    emitters_.push_back(e);
    return static_cast<int>(emitters_.size()) - 1;
}

void ParticleSystem::spawn(Random& rng, double x, double y, int kindIndex) {
    // An unknown kind is dropped before any chance is drawn, which leaves the generator where it
    // was.
    if (kindIndex < 0 || kindIndex >= static_cast<int>(kinds_.size())) return;
    const auto& k = kinds_[static_cast<std::size_t>(kindIndex)];
    const double speed = between(rng, k.speedMin, k.speedMax);
    const double dir = between(rng, k.directionMin, k.directionMax);
    const int life = static_cast<int>(rng.range(k.lifeMin, std::max(k.lifeMin, k.lifeMax)));
    const double size = between(rng, k.sizeMin, k.sizeMax);
    // Only kinds that ask for them draw these chances, so older kinds keep their sequences.
    const Colour colour = k.colourMode == ParticleColour::RandomMix ? mix(k.colourStart, k.colourEnd, rng.real(1))
                                                                     : k.colourStart;
    const double phase = k.directionWobble != 0 ? rng.real(360) : 0;
    // Life is held to at least 1 because draw divides age by it.
    particles_.push_back({kindIndex, x, y, lengthdirX(speed, dir), lengthdirY(speed, dir), size, 0,
                          std::max(1, life), colour, phase, 0});
}

void ParticleSystem::spawnIn(Random& rng, const Emitter& e, int kind) {
    double x, y;
    if (e.shape == EmitterShape::Ellipse) {
        // The square root spreads the points evenly over the area. The inner half of the radius
        // covers a quarter of the ellipse, and r falls below 0.5 for just the quarter of draws
        // under 0.25.
        const double a = rng.real(360), r = std::sqrt(rng.real(1));
        const double cx = (e.region.left + e.region.right) / 2, cy = (e.region.top + e.region.bottom) / 2;
        x = cx + dcos(a) * r * (e.region.right - e.region.left) / 2;
        y = cy - dsin(a) * r * (e.region.bottom - e.region.top) / 2;
    } else {
        x = between(rng, e.region.left, e.region.right);
        y = between(rng, e.region.top, e.region.bottom);
    }
    spawn(rng, x, y, kind);
}

void ParticleSystem::burst(Random& rng, int emitter, int kind, int count) {
    if (emitter < 0 || emitter >= static_cast<int>(emitters_.size())) return;
    for (int i = 0; i < count; ++i) spawnIn(rng, emitters_[static_cast<std::size_t>(emitter)], kind);
}

void ParticleSystem::create(Random& rng, double x, double y, int kind, int count) {
    for (int i = 0; i < count; ++i) spawn(rng, x, y, kind);
}

void ParticleSystem::advance(Random& given, int frames) {
    Random& rng = pick(given);
    for (int f = 0; f < frames; ++f) advanceOnce(rng);
}

void ParticleSystem::advanceTrailing(Random& given, int frames, double dx, double dy) {
    Random& rng = pick(given);
    // Regions jump ahead by the whole journey, then step back before each frame is run. With 3
    // frames and dx = 2 they emit at +6 - 2 = +4, then +2, then 0, ending where they began but for
    // rounding.
    for (auto& e : emitters_) e.region = {e.region.left + dx * frames, e.region.top + dy * frames,
                                          e.region.right + dx * frames, e.region.bottom + dy * frames};
    for (int f = 0; f < frames; ++f) {
        for (auto& e : emitters_) e.region = {e.region.left - dx, e.region.top - dy, e.region.right - dx,
                                              e.region.bottom - dy};
        advanceOnce(rng);
    }
}

void ParticleSystem::advanceOnce(Random& rng) {
    // Each kind's pull of a frame, worked out once for all its particles.
    pulls_.resize(kinds_.size());
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        pulls_[i] = {lengthdirX(kinds_[i].gravity, kinds_[i].gravityDirection), lengthdirY(kinds_[i].gravity, kinds_[i].gravityDirection)};
    for (auto& p : particles_) {
        const auto& k = kinds_[static_cast<std::size_t>(p.kind)];
        ++p.age;
        p.size = std::max(0.0, p.size + k.sizeGrow);
        if (k.speedGrow != 0) {
            const double s = std::hypot(p.hspeed, p.vspeed);
            if (s > 0) {
                // Scaling both parts by one factor changes the speed and keeps the direction: (3,
                // 4) with speedGrow -1 goes from 5 to 4, a factor of 0.8, giving (2.4, 3.2). The
                // floor at 0 stops a slowing particle from reversing, and one at rest has no
                // direction to grow along.
                const double ns = std::max(0.0, s + k.speedGrow);
                p.hspeed *= ns / s;
                p.vspeed *= ns / s;
            }
        }
        if (k.directionWobble != 0 && k.wobblePeriod > 0) {
            const double swing = k.directionWobble * dsin(p.wobblePhase + 360.0 * p.age / k.wobblePeriod);
            // The swing is an offset from the unswung direction, so the velocity is turned just by
            // its change since the last frame; turning by the full swing would pile up. With a
            // wobble of 10 going from 4 to 7, the turn is 3.
            const double turn = swing - p.wobbleNow;
            p.wobbleNow = swing;
            const double h = p.hspeed, v = p.vspeed;
            // y points down, so turning anticlockwise on the screen is a turn the other way here
            double c, s;
            dcosSin(turn, c, s);
            p.hspeed = h * c + v * s;
            p.vspeed = -h * s + v * c;
        }
        const Vec2 pull = pulls_[static_cast<std::size_t>(p.kind)];
        // Gravity joins the speed before the position moves, so it already counts in this frame's
        // step.
        p.hspeed += pull.x;
        p.vspeed += pull.y;
        p.x += p.hspeed;
        p.y += p.vspeed;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    for (const auto& e : emitters_) {
        // A stream of 3 spawns three particles a frame, -4 spawns one when a draw from 1 to 4
        // gives 1, and 0 neither spawns nor draws a chance.
        if (e.stream > 0) {
            for (int i = 0; i < e.stream; ++i) spawnIn(rng, e, e.kind);
        } else if (e.stream < 0 && rng.range(1, -e.stream) == 1) {
            spawnIn(rng, e, e.kind);
        }
    }
}

void ParticleSystem::draw(Draw& d) const {
    for (const auto& p : particles_) {
        const auto& k = kinds_[static_cast<std::size_t>(p.kind)];
        // Particles at the end of their life are removed while advancing, so t starts at 0 and
        // stays below 1: a life of 30 is drawn at ages 0 to 29.
        const double t = static_cast<double>(p.age) / p.life;
        d.setColour(k.colourMode == ParticleColour::RandomMix ? p.colour : mix(k.colourStart, k.colourEnd, t));
        d.setAlpha(k.alphaStart + (k.alphaEnd - k.alphaStart) * t);
        d.setBlend(k.additive ? Blend::Add : Blend::Normal);
        switch (k.shape) {
            case ParticleShape::Disk: d.circle(p.x, p.y, p.size); break;
            case ParticleShape::Ring: d.circle(p.x, p.y, p.size, true); break;
            case ParticleShape::Pixel: d.rect(p.x, p.y, p.x + 1, p.y + 1); break;
            case ParticleShape::Square: d.rect(p.x - p.size, p.y - p.size, p.x + p.size, p.y + p.size); break;
            case ParticleShape::Line: {
                const double s = std::hypot(p.hspeed, p.vspeed);
                // A streak that has stopped keeps no direction: it stands upright.
                const double ux = s > 0 ? p.hspeed / s : 0, uy = s > 0 ? p.vspeed / s : 1;
                d.line(p.x - ux * p.size, p.y - uy * p.size, p.x + ux * p.size, p.y + uy * p.size, k.lineWidth);
                break;
            }
            case ParticleShape::Sprite:
                // A size of 8 draws the sprite at scale 1, a size of 4 at half that.
                d.sprite(k.sprite, 0, p.x, p.y,
                         {.xscale = p.size / 8, .yscale = p.size / 8, .tint = d.colour(), .alpha = d.alpha()});
                break;
        }
    }
    d.reset();
}

}  // namespace engine
