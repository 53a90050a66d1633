// The ends of a level: the win box that rises over a darkened screen with fireworks, and the
// game-over box with its crying face. Both bank the run's candies, record a new best score and write
// the save file the moment they open, so that leaving by any button at any time loses nothing; then,
// once in view, they count the level's score up one point a frame to the sound of the rolling score.
#pragma once

#include <array>
#include <string_view>

#include "core/links.h"
#include "core/object.h"
#include "engine/audio.h"

namespace kestrava {

// The darkening layer: 70 percent black over the whole view and a margin around it, drawn after
// everything ordinary. It stays until something removes it or the room ends.
class oDarken : public GameObject {
    KIND(oDarken, GameObject)
public:
    static constexpr double kOpacity = 0.7, kMargin = 100;
    static void declare(engine::Declare<oDarken>& d);
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
};

// The boxes' numbers (and the pause box's) are font1 drawn at this scale, so that their digits stand
// clear of the row lines of the boxes' panels: each number's top lies just above its row's line.
constexpr double kBoxNumberScale = 0.8;

// Where a results box draws its title, its three captions and their numbers, from its top-left corner.
struct ResultText {
    struct At {
        double x, y;
    } title, scoreLabel, bestLabel, candiesLabel, score, best, candies;
};

// What the win box and the game-over box share: the run's bookkeeping at opening, and the
// count-up of the score with its rolling sound once the box has arrived.
class ResultBox : public GameObject {
public:
    enum Timer : int {
        kCountUp = 1,  // one point of the count-up, every frame until the score is reached
        kRolling = 2,  // the rolling sound starts
    };
    static constexpr double kRiseSpeed = 80;
    // The count-up shows at most the last 60 points of the score.
    static constexpr double kCountUpSpan = 60;

    engine::SoundHandle rolling = engine::kNoSound;  // the playing rolling sound; 0 until started
    double created = 0;     // 1 once the arrival has run
    double best = 0;        // 1 if this run set a new best score for the level
    double tempScore = 0;   // the score shown; counts up to the level's score

    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void describe(nlohmann::json& out) const override;

    // The current level's run score and best score (level index 1..24).
    [[nodiscard]] double& levelScore() const;
    [[nodiscard]] double& bestScore() const;

protected:
    // The candies of the run count into its score and the balance; a higher score is the new best.
    // Each change is written to the save file at once.
    void bankCandies();
    void recordBest();
    // The count-up starts at most 60 points below the score.
    void setCountUpStart();
    // The box has come to rest: the count-up and its sound start, the screen darkens.
    void arrive();

    // A picture of a word (a label value) and a number in the box's white font, at offsets from
    // the box's position.
    void drawLabel(engine::Draw& d, double label, double dx, double dy) const;
    void drawNumber(engine::Draw& d, double value, double dx, double dy) const;
    // The box itself with its title, the captions and the score, best score and candies.
    void drawText(engine::Draw& d, double title, const ResultText& at) const;
    // Puts an instance that the box carries at an offset from the box.
    void carry(engine::Handle h, double dx, double dy) const;

private:
    void startRolling();
    bool rollingStarted_ = false;
};

// The win box. The finish line (or a boss's defeat) creates it far below the view, with a
// fireworks generator at the view's top-left corner; it rises 80 px a frame and keeps pace with
// the still-scrolling view once at rest.
class oWinBox : public ResultBox {
    KIND(oWinBox, GameObject)
public:
    enum WinTimer : int {
        kMultiplierEnd = 4,  // a quarter second in: the box stops out-climbing the view
        kAchievement = kWinBoxAchievementTimer,  // the achievement award tries again while the service is not there
    };
    // Where the box stops rising, from the view's top edge.
    static constexpr double kArriveAbove = 304;

    double multiplier = 2;

    static void declare(engine::Declare<oWinBox>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onTimer(int n) override;
    void onServiceReply(const engine::ServiceReply& reply) override;
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

private:
    std::array<engine::Handle, 3> buttons_;  // levels, restart, next
    engine::Handle facebook_, twitter_;
};

// Makes the fireworks of a win until the room ends: a burst every 20 frames somewhere over the
// screen, a bang at a random beat of 20 to 60 frames.
class oWinStarsGenerator : public GameObject {
    KIND(oWinStarsGenerator, GameObject)
public:
    enum Timer : int { kBurst = 0, kBang = 1 };
    static constexpr int kFirst = 50, kBurstEvery = 20;

    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
};

// A firework burst: plays its animation once, over the darkened screen, and vanishes.
class oWinStars : public GameObject {
    KIND(oWinStars, GameObject)
public:
    static constexpr double kAnimationSpeed = 0.2;
    static void declare(engine::Declare<oWinStars>& d);
    void onCreate() override { imageSpeed = kAnimationSpeed; }
    void onAnimationEnd() override { destroy(); }
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }
};

class oWinStars2 : public oWinStars {
    KIND(oWinStars2, oWinStars)
public:
    static void declare(engine::Declare<oWinStars2>& d);
};

// The game-over box. The level controller creates it in the first frame the ship has no health
// left; it freezes the level but for the backgrounds and the exploding ship, and rises into view.
class oGameOverBox : public ResultBox {
    KIND(oGameOverBox, GameObject)
public:
    static constexpr double kArriveAbove = 254;

    static void declare(engine::Declare<oGameOverBox>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDestroy() override;
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    [[nodiscard]] engine::Handle cry() const { return cry_; }

private:
    engine::Handle cry_;
    std::array<engine::Handle, 2> buttons_;  // levels, restart
    engine::Handle facebook_, twitter_;
};

// The crying face that the game-over box carries.
class oGameOverCry : public GameObject {
    KIND(oGameOverCry, GameObject)
public:
    static constexpr double kAnimationSpeed = 0.2;
    static void declare(engine::Declare<oGameOverCry>& d);
    void onCreate() override { imageSpeed = kAnimationSpeed; }
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }
};

// Registers the result boxes, the pause box and their buttons (the game's assembly calls it before any room loads).
void registerResultKinds();

}  // namespace kestrava
