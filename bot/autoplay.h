// The autoplay bot behind `--autoplay`: it plays with one finger, as a player does. Each frame it
// reads the world (the ship, enemy bodies, enemy shots, traps, candies and pickups, the view) and
// answers with the touch events a player would give: one press beside the ship, then moves of the
// held finger, in display pixels.
//
// It plans by scoring a small grid of places the ship could fly to: a place loses for every hazard
// that would overlap the ship on the way there or while it waits there (hazards are followed along
// their present motion for half a second; traps that strike from standing still, flames and studs,
// also by the box they have covered so far), and wins for lining the ship's guns up under an enemy and
// for bringing a candy or pickup within reach. The finger then moves one hand's step toward the best
// place. There is no clock and no randomness in it: the same world gives the same touches.
//
// In a dense fight (many bodies and shots in view, or enemies while the view stands still, as in a
// boss fight) it taps a charged power button: it lifts the finger, taps the button, and grabs the
// ship anew.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/world.h"

namespace kestrava {

class Autoplay : public engine::InputSource {
public:
    // How the bot steers: a finger on the glass, or the four direction keys (a keyboard's or a
    // gamepad's, as a player without a mouse flies; no powers then, since those are tapped).
    enum class Hand { Finger, Keys };
    // How it weighs the places it could fly to: cutting short those that plainly lose (the game's
    // way), or every one in full (for tests: the cuts must never change the choice).
    enum class Weighing { Cut, Full };
    explicit Autoplay(engine::World& world, Hand hand = Hand::Finger, Weighing weighing = Weighing::Cut);
    std::vector<engine::InputEvent> eventsFor(long long frame) override;

    // What the bot aims for, in room pixels (for tests and tools): valid once it has the ship.
    struct Aim {
        double x = 0, y = 0;
        double cost = 0;
    };
    [[nodiscard]] const Aim& aim() const { return aim_; }
    [[nodiscard]] bool holding() const { return holding_; }

    // Hazards in view at which a fight counts as dense enough to spend a power on.
    static constexpr int kDenseFight = 6;

    // How far the finger moves in one frame at most (room pixels): a quick hand, not a teleport.
    static constexpr double kHandStep = 30;

private:
    struct Body {
        double x, y, vx, vy;  // room pixels and pixels per frame
        double hx, hy;        // half extents of its collision shape
        double weight;        // how much it matters (hazards), or how much it is worth (targets)
        bool box;             // its shape is a box square to the view (else taken as an ellipse)
    };

    // The box a sudden hazard has covered, in room pixels.
    struct Scar {
        engine::Handle who;
        engine::KindId kind;
        double left, top, right, bottom;
        double weight;
    };

    void resolveKinds();
    // What each kind is to the bot, by table row (bit r for row r): worked out once for all kinds.
    struct Role {
        int hazard = -1;           // the first hazard row it matches, or -1
        std::uint32_t sudden = 0;  // every sudden row it matches
        std::uint32_t prizes = 0;  // every prize row it matches
        bool enemy = false;
        bool any = false;
    };
    void sortKinds();
    // Sorts the room's instances by the rows they match, each row's in creation order: the hazards
    // and prizes that can be in the window, the sudden hazards, and every enemy when asked.
    void look(const engine::Rect& window, bool everyEnemy);
    // Whether an instance's shape surely has its centre outside the box, told from where the
    // instance stands, without working out the shape (a moving or turning one would have it worked
    // out anew): the centre lies no farther from the origin than the mask's centre does from the
    // picture's, scaled, whichever way it is turned.
    [[nodiscard]] bool surelyFar(const engine::Instance& i, const engine::Rect& box) const;
    void measureReaches();  // how far each picture's mask centre lies from its origin, across and up
    std::vector<std::pair<double, double>> reaches_;  // by picture
    unsigned reachesVersion_ = 0;
    void gather(const engine::Instance& ship);
    // Grows the boxes of the sudden hazards between room heights top and bottom.
    void remember(double top, double bottom);
    Aim plan(const engine::Instance& ship) const;
    // A hazard as the planner sees it: in the view's frame, with 1 / the ship's and its combined half
    // extents, and the box it can sweep in the look-ahead grown by their reach.
    struct Threat {
        double x, y, vx, vy;
        double invA, invB;
        double weight;
        bool box;                    // met as a box: the ship's shape is measured from its edges
        double hx, hy;               // its half extents
        double invShipA, invShipB;   // 1 / the ship's half extents
        double left, right, top, bottom;
    };

    void prepareThreats(const engine::Instance& ship);
    // What flying to (cx, cy) from (sx, sy), in the view's frame, risks; counting stops once it
    // passes `budget`.
    [[nodiscard]] double danger(double sx, double sy, double cx, double cy, double budget) const;
    // What each of the places in columns cx[0..n) at height cy, their guns at shipTop, is worth
    // (lining the guns up under an enemy, bringing prizes within reach), into out[0..n).
    void rewards(const double* cx, std::size_t n, double cy, double shipTop, double* out) const;
    // What the places of one height share, worked out once a height within a plan: where the guns'
    // stream meets each target and blocker above them (the column it must be fired from and the reach
    // either side), and where each prize that can come within reach at that height is met.
    struct Lead {
        double y, x, reach;
    };
    struct PrizeLine {
        double x;      // the column it comes down in (met ahead), or where it stands beside the ship
        double ahead;  // how far above the place it is
        double worth;
        bool beside;   // met beside the ship: the distance counts both ways
    };
    void sightFrom(double cy, double shipTop) const;  // for places at cy, their guns at shipTop
    // What stays the same over one plan: each target's worth once hit, each prize's height in the
    // view, the speed it comes down at and where it stands a moment ahead.
    struct PrizeSight {
        double rel, speed, x, vx, soon, worth;
    };
    void prepareSights() const;
    // The most a place can be worth, told cheaply, for places at heights from cyLo to cyHi (in the
    // view's frame) with the guns as plan() puts them: where each target's lead and each prize's
    // line can fall over those heights. A place that loses even with that much needs no more sums.
    struct TargetSpan {
        double lo, hi, reach, worth;  // the lead's columns over the heights
    };
    struct PrizeSpan {
        double worth;
        double lo, hi;      // met ahead somewhere in these columns
        double soon, near;  // met beside the ship from this column, at least `near` above or below
    };
    struct WorthSpans {
        std::vector<TargetSpan> targets;
        std::vector<PrizeSpan> prizes;
    };
    void spanWorth(double cyLo, double cyHi, double sy, double shipTop, WorthSpans& out) const;
    // The most each of the places in columns xs[0..n) can be worth, into out[0..n).
    static void mostWorth(const WorthSpans& spans, const double* xs, std::size_t n, double* out);
    // A point near the ship, in display pixels, where a press reaches no button or other object that
    // answers touches; false when every choice is covered.
    bool freePressPoint(const engine::Instance& ship, engine::Vec2& display, engine::Vec2& offset) const;
    // Whether the fight around the ship is worth a power.
    [[nodiscard]] bool denseFight() const;
    // A charged power button, or null.
    [[nodiscard]] const engine::Instance* chargedButton() const;

    // The keys toward the aim, held and let go as the aim moves.
    std::vector<engine::InputEvent> steerByKeys(const engine::Instance* ship);

    engine::World& world_;
    Hand hand_ = Hand::Finger;
    Weighing weighing_ = Weighing::Cut;
    std::array<bool, 4> keysHeld_{};  // left, right, up, down
    bool resolved_ = false;
    engine::KindId ship_ = engine::kNoKind;
    std::vector<std::pair<engine::KindId, double>> hazardKinds_;
    std::vector<std::pair<engine::KindId, double>> suddenKinds_;
    std::vector<std::pair<engine::KindId, double>> prizeKinds_;
    std::vector<Role> roles_;  // by kind
    std::vector<std::vector<const engine::Instance*>> seenHazards_, seenSudden_, seenPrizes_;  // by row
    std::vector<const engine::Instance*> seenEnemies_;
    std::vector<std::pair<const engine::Instance*, std::size_t>> nearEnemies_;  // in the hazards' window, by hazard
    std::vector<Scar> scars_;
    long long scarsFrame_ = 0;
    std::string scarsRoom_;
    engine::KindId enemyKind_ = engine::kNoKind, healthKind_ = engine::kNoKind;
    std::vector<engine::KindId> powerButtons_;

    // Targets: enemies a hit does something to; blockers: enemies that take a shot for nothing.
    std::vector<Body> hazards_, targets_, blockers_, prizes_;
    std::vector<Threat> threats_;
    mutable std::vector<double> shotWorth_;                 // per target, within one plan
    mutable std::vector<PrizeSight> prizeSights_;           // per prize, within one plan
    mutable std::vector<Lead> targetLeads_, blockerLeads_;  // for places at sightY_, within one plan
    mutable std::vector<double> aimedWorth_;                // of each target in targetLeads_
    mutable std::vector<PrizeLine> prizeLines_;
    mutable WorthSpans gridSpans_, nearSpans_;  // over the grid's heights and the other places
    // The places off the grid, within one plan: where, what their height and column cost, and the
    // least each can cost.
    struct Singles {
        std::vector<double> x, y, heightCost, columnCost, atLeast;
    };
    mutable Singles singles_;
    mutable double sightY_ = 0;
    mutable bool sightReady_ = false;
    bool holding_ = false;
    bool tapping_ = false;   // the finger is down on a power button: lift it next
    engine::Vec2 tapAt_{};   // where, in display pixels
    engine::Vec2 finger_{};  // display pixels
    engine::Vec2 offset_{};  // finger minus ship, room pixels, taken at the press
    Aim aim_;
    bool hasAim_ = false;
};

inline bool Autoplay::surelyFar(const engine::Instance& i, const engine::Rect& r) const {
    if (i.x >= r.left && i.x <= r.right && i.y >= r.top && i.y <= r.bottom) return false;  // most of those asked about
    const engine::SpriteId m = i.maskSprite != engine::kNoSprite ? i.maskSprite : i.sprite;
    double reach = 3;  // past surelyOutside's slack, for the rounding of a turn
    if (m >= 0 && static_cast<std::size_t>(m) < reaches_.size()) {
        const auto [rx, ry] = reaches_[static_cast<std::size_t>(m)];
        reach += rx * std::abs(i.imageXscale) + ry * std::abs(i.imageYscale);
    }
    return i.x < r.left - reach || i.x > r.right + reach || i.y < r.top - reach || i.y > r.bottom + reach;
}

}  // namespace kestrava
