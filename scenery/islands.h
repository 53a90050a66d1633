// The floating islands that pass down the sides of the island levels (1-1, 3-2, 4-4). The level
// controller sets down the first piece; each piece sets down the next one 300 frames later, 275 px
// above the view, alternately at the left and the right side of the room, so the chain runs for the
// whole level. A piece moves with the level's ground picture and leaves once it has passed below the
// view.
//
// The six pieces (`oBG1` … `oBG31`) differ only by their row of kIslandChain, so one class serves
// them all, registered under every name.
#pragma once

#include <span>
#include <string_view>

#include "core/object.h"

namespace kestrava {

struct IslandPiece {
    std::string_view name;       // oBG1 …
    engine::SpriteRef picture;   // sBG1 …
    std::string_view successor;  // the piece it sets down next
    double successorX;           // at the left (112) or the right (1040) side of the room
    double turn;                 // degrees per frame, counterclockwise
};

[[nodiscard]] std::span<const IslandPiece> islandChain();

class FloatingIsland : public GameObject {
    KIND(FloatingIsland, GameObject)
public:
    static constexpr double kAboveView = 275;  // where the next piece appears, above the view's top
    static constexpr double kGoneBelow = kBaseViewHeight + 275;
    static constexpr double kDepth = 40;       // behind the clouds and everything that plays

    FloatingIsland() = default;
    FloatingIsland(const IslandPiece* piece, engine::KindId successor) : piece_(piece), successor_(successor) {}

    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;

    [[nodiscard]] const IslandPiece* piece() const { return piece_; }

private:
    const IslandPiece* piece_ = nullptr;
    engine::KindId successor_ = engine::kNoKind;
};

void registerFloatingIslands();

}  // namespace kestrava
