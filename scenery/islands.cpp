#include "scenery/islands.h"

namespace kestrava {

namespace {

// clang-format off
constexpr IslandPiece kIslandChain[] = {
    // piece    picture  successor  at x   turning
    {"oBG1",  "sBG1",  "oBG11", 1040, -1},
    {"oBG11", "sBG11", "oBG2",   112, +1},
    {"oBG2",  "sBG2",  "oBG21", 1040,  0},
    {"oBG21", "sBG21", "oBG3",   112,  0},
    {"oBG3",  "sBG3",  "oBG31", 1040,  0},
    {"oBG31", "sBG31", "oBG1",   112,  0},
};
// clang-format on

}  // namespace

std::span<const IslandPiece> islandChain() { return kIslandChain; }

void FloatingIsland::onCreate() {
    for (const auto& p : kIslandChain)
        if (p.name == kindName()) piece_ = &p;
    depth = kDepth;
    if (piece_) sprite = spriteNamed(piece_->picture);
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
    world().create(piece_->successor, piece_->successorX, view().y - kAboveView);
}

void registerFloatingIslands() {
    auto& kinds = engine::Kinds::registry();
    const engine::KindId base = engine::kindOf<FloatingIsland>();
    for (const auto& p : kIslandChain)
        kinds.addMember(std::string(p.name), base, [] { return std::make_unique<FloatingIsland>(); }, false);
}

}  // namespace kestrava
