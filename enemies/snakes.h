// The snakes: a head that carries the whole snake's health and winds along a path, and a chain of
// body parts and a tail, each dragged behind the part in front of it at a fixed gap. Hits on any
// part go to the head; the ship touching any part costs it 5 and the snake falls apart.
//
// The five heads are one family, one class driven by a row each (snakes.cpp); so are the parts.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "enemies/flyers.h"

namespace kestrava {

// A body part or tail: its object and the gap it keeps behind its leader.
struct SnakeLink {
    const char* name;
    double gap;
};

struct SnakeKind {
    const char* name;
    engine::SpriteRef picture;     // the two heads of a kind look alike
    double Globals::*health;
    bool repeatsPath;              // winds on from its path's end instead of leaving there
    const char* body;              // the main body part, `noOfParts` of them
    int taperCount;
    std::array<const char*, 3> taper;  // parts after the main ones, thinning toward the tail
    const char* tail;
};

// The kinds of a head's parts, found when the family registers.
struct SnakeChainKinds {
    engine::KindId body = engine::kNoKind;
    std::array<engine::KindId, 3> taper{engine::kNoKind, engine::kNoKind, engine::kNoKind};
    engine::KindId tail = engine::kNoKind;
};

// A body part or the tail: it follows its leader and passes hits to its head.
class SnakePart : public oEnemyL1 {
    KIND(SnakePart, oEnemyL1)
public:
    static constexpr double kRamDamage = 5;
    explicit SnakePart(const SnakeLink* link = nullptr) : link_(link) {}
    void onCreate() override;
    void onEndStep() override;
    void describe(nlohmann::json& out) const override;

    void onBulletHit(oPlayerBullet1& bullet) override;
    void onPowerKill() override;
    void onRam(oPlayer& ship) override;
    [[nodiscard]] bool countsHits() const override;

    engine::Handle follow;   // the leader: the part in front (the head for the first)
    engine::Handle headVar;  // the head of its snake
    double gapVar = 0;
    // Set once the snake has hurt the ship: the rest of it falls apart without hurting it again.
    bool spent = false;

private:
    const SnakeLink* link_;
};

class SnakeHead : public oEnemyL1 {
    KIND(SnakeHead, oEnemyL1)
public:
    enum Timer : int { kBuild = 0, kFallApart = 2 };
    static constexpr double kReward = 120, kRamDamage = 5, kDefaultParts = 5;

    explicit SnakeHead(const SnakeKind* kind = nullptr, SnakeChainKinds made = {}) : kind_(kind), made_(made) {}
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onPathEnd() override;
    void onDestroy() override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

    void onBulletHit(oPlayerBullet1& bullet) override;
    void onPowerKill() override;
    void onRam(oPlayer& ship) override;

    SpawnValues spawn;
    double noOfParts = kDefaultParts;
    // The main body parts, from the head backwards; the thinning parts and the tail are not in it.
    std::vector<engine::Handle> parts;
    // Every part behind the head, the thinning ones and the tail included.
    std::vector<engine::Handle> chain;
    bool spent = false;

    [[nodiscard]] const SnakeKind& row() const { return *kind_; }
    [[nodiscard]] engine::SoundHandle loop() const { return loop_; }
    // The ship has been hurt by this snake: no other part of it hurts the ship again.
    void spend();

private:
    void buildChain();
    // Every main part explodes and goes, and so does the head.
    void fallApart();

    const SnakeKind* kind_;
    SnakeChainKinds made_;
    engine::SoundHandle loop_ = 0;
    bool looping_ = false;
};

[[nodiscard]] const SnakeKind* snakeKind(std::string_view name);
[[nodiscard]] const SnakeLink* snakeLink(std::string_view name);

void registerSnakeKinds();

}  // namespace kestrava
