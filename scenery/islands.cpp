/*
 * Runs an endless chain of background islands from one table. Registration makes a kind for every
 * row and ties it to that row and to its successor's kind. Each island then takes its picture and
 * turning from the row, follows the first background layer's speed, and creates its successor when
 * its timer runs out. The last row leads back to the first, which closes the chain.
 */
#include "scenery/islands.h"

#include <algorithm>

#include "core/links.h"

namespace kestrava {

namespace {

// clang-format off
constexpr IslandPiece kIslandChain[] = {
    // piece    picture  successor  at x   turning
    {"oBG1",  sBG1,   "oBG11", 1040, -1},
    {"oBG11", sBG11,  "oBG2",   112, +1},
    {"oBG2",  sBG2,   "oBG21", 1040,  0},
    {"oBG21", sBG21,  "oBG3",   112,  0},
    {"oBG3",  sBG3,   "oBG31", 1040,  0},
    {"oBG31", sBG31,  "oBG1",   112,  0},
};
// clang-format on

constexpr bool successorsInChain() {
    return std::all_of(std::begin(kIslandChain), std::end(kIslandChain), [](const IslandPiece& p) {
        return std::any_of(std::begin(kIslandChain), std::end(kIslandChain),
                           [&](const IslandPiece& q) { return q.name == p.successor; });
    });
}
static_assert(successorsInChain(), "every island piece sets down a piece of the chain");
static_assert(kIslandChain[0].name == "oBG1", "the level controller starts the chain with oBG1");

}  // namespace

std::span<const IslandPiece> islandChain() { return kIslandChain; }

void prefetchIslands(engine::World& w) {
    for (const IslandPiece& piece : kIslandChain) w.prefetchTexture(w.sprite(piece.picture));
}

void FloatingIsland::onCreate() {
    depth = kDepth;
    if (piece_) sprite = spriteOf(piece_->picture);
    timer[0] = static_cast<int>(g().bgSpawnTime);
}

void FloatingIsland::onStep() {
    const auto& layers = world().backgrounds();
    setVspeed(layers.empty() ? 0 : layers.front().vspeed);
    if (piece_) imageAngle += piece_->turn;
    if (y > view().y + kGoneBelow) destroy();
}

void FloatingIsland::onTimer(int n) {
    if (n != 0 || !piece_) return;
    // The height is taken from the view as it stands now: a view top of 2000 puts the piece at
    // 1725. The timer is not wound again, so a piece sets down one successor.
    world().create(successor_, piece_->successorX, view().y - kAboveView);
}

void registerFloatingIslands() {
    auto& kinds = engine::Kinds::registry();
    const engine::KindId base = engine::kindOf<FloatingIsland>();
    // Every piece is registered first, so each one can then be made knowing its successor's kind.
    for (const auto& p : kIslandChain)
        kinds.addMember(std::string(p.name), base, [] { return std::make_unique<FloatingIsland>(); }, false);
    for (const auto& p : kIslandChain) {
        const engine::KindId next = kinds.find(p.successor);
        // Replaces the first pass's factory, whose islands have no row. The captured reference
        // stays valid because the table has static storage.
        kinds.info(kinds.find(p.name)).make = [&p, next] { return std::make_unique<FloatingIsland>(&p, next); };
    }
}

template <>
engine::KindId kindRef<oBG1>() {
    // The comma runs the registration before the lookup, which needs the name registered.
    static const engine::KindId id = (registerFloatingIslands(), engine::Kinds::registry().find(kIslandChain[0].name));
    return id;
}

}  // namespace kestrava
