// The character screen, the shop's first screen: six ships side by side, one a page, paged by
// swipes or by the two arrows. Ship 1 is always owned; ships 2 to 6 are bought once with candies
// and then chosen with a second tap, and the chosen one (`playerType`) is the ship that flies the
// levels. Purchases and choices are on disk the moment they are made. A popup tells the player when
// the candies do not reach a price; the power shop opens the same popup.
#pragma once

#include <span>
#include <string_view>

#include "core/object.h"
#include "menus/buttons.h"

namespace kestrava {

struct Character {
    int number;                   // 1..6, the `playerType` that chooses it
    std::string_view display;     // oChar1 …
    std::string_view select;      // oCharSel1 …
    engine::SpriteRef ship;       // sPlayer1 …
    double Globals::*owned;       // player2bought …; nullptr for ship 1, which is always owned
    double price;                 // candies; 0 for ship 1
    double Globals::*name;        // UChar1 …
};

// The six characters in order.
[[nodiscard]] std::span<const Character> characters();
// Whether the character (1..6) is owned.
[[nodiscard]] bool characterOwned(const Globals& g, int number);

// Pages the row of characters: page 0 shows ship 1, page -5 ship 6.
class oCharSelControl : public GameObject {
    KIND(oCharSelControl, GameObject)
public:
    void onCreate() override;
    void onPressAnywhere() override;
    void onHoldAnywhere() override;
    void onReleaseAnywhere() override;
    void onStep() override;
    void describe(nlohmann::json& out) const override;

    static constexpr double kSwipeMin = 100;  // swipe_min
    static constexpr double kCorrection = 0;  // correction
    static constexpr double kAboveCentre = 200;  // the ships stand this far above the room's middle
    static constexpr int kLastPage = -5;

    // Turns one page on (-1) or back (+1), never past the first or the last ship.
    void turnPage(int step);

    int page = 0;
    double score_x = 0;
    double mx = 0;
};

// A character as the screen shows it: the ship at one and a half times its size over its flame, on
// its stand with its name, the pilot in the cockpit, and its select button below. One class serves
// oChar1 … oChar6, each by its row of characters().
class CharacterDisplay : public GameObject {
    KIND(CharacterDisplay, GameObject)
public:
    void onCreate() override;
    void onStep() override;
    void onDraw(engine::Draw& d) override;

    static constexpr double kScale = 1.5;
    static constexpr double kSelectBelow = 600, kFlameBelow = 218, kBaseBelow = 500, kNameBelow = 450;
    static constexpr double kPilotX = 2, kPilotY = -100;

    [[nodiscard]] const Character* character() const { return character_; }
    engine::Handle sele, fire;

private:
    const Character* character_ = nullptr;
};

// The button under a character: it buys the ship, and chooses an owned one. One class serves
// oCharSel1 … oCharSel6. It does not wait for `canClick`, so it stays active under the popup.
class CharacterSelect : public GameObject {
    KIND(CharacterSelect, GameObject)
public:
    static void declare(engine::Declare<CharacterSelect>& d);
    void onCreate() override;
    void onPress() override;
    void onLeave() override;
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    static constexpr int kNormalFrame = 1, kPressedFrame = 0;
    static constexpr double kPriceX = -80, kPriceY = -38, kPriceScale = 0.7;
    static constexpr double kBadgeX = 100;
    static constexpr double kPressDip = 10;  // the pressed button's face sits this much lower

    [[nodiscard]] const Character* character() const { return character_; }
    [[nodiscard]] bool owned() const { return character_ && (character_->owned == nullptr || bought == 1); }

    int selected = 0;
    int drawButton = 1;
    int bought = 0;
    double cost = 0;

private:
    void choose();
    void buy();
    const Character* character_ = nullptr;
};

// The arrows beside the ships: back a page (hidden on the first) and on a page (hidden on the last).
class CharacterArrow : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override;
    void onPress() override;
    void onLeave() override { imageIndex = 0; }
    void onRelease() override { imageIndex = 0; }
    void onStep() override;
    void onTimer(int n) override;

    static constexpr int kDelay = 10;

protected:
    [[nodiscard]] virtual int step() const = 0;  // +1 back, -1 on
};

class oCharSelLeft : public CharacterArrow {
    KIND(oCharSelLeft, GameObject)
public:
    static void declare(engine::Declare<oCharSelLeft>& d);

protected:
    [[nodiscard]] int step() const override { return 1; }
};

class oCharSelRight : public CharacterArrow {
    KIND(oCharSelRight, GameObject)
public:
    static void declare(engine::Declare<oCharSelRight>& d);

protected:
    [[nodiscard]] int step() const override { return -1; }
};

// On to the power shop, from the bottom corner opposite the back button.
class oFrontPowers : public BackButton {
    KIND(oFrontPowers, GameObject)
public:
    static void declare(engine::Declare<oFrontPowers>& d);

protected:
    void act() override;
};

// The candy balance of the shop screens, pinned to the view's top-left corner.
class oCandyBar2 : public GameObject {
    KIND(oCandyBar2, GameObject)
public:
    static void declare(engine::Declare<oCandyBar2>& d);
    void onEndStep() override;
    void onDraw(engine::Draw& d) override;

    static constexpr double kFromLeft = 150, kFromTop = 60, kCountX = -15, kCountY = -30;
    static constexpr double kDepth = -10;
};

// ---- the not-enough popup -------------------------------------------------------------------------

// Rises into the middle of the view over a darkened screen, with its turning eye and its close
// button. While it shows, `canClick` is 0 and the power shop's buttons wait.
class oNotEnough : public GameObject {
    KIND(oNotEnough, GameObject)
public:
    static void declare(engine::Declare<oNotEnough>& d);
    void onCreate() override;
    void onEndStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;

    static constexpr double kRiseSpeed = 80, kStartBelow = 1000;
    static constexpr double kEyeAbove = 328, kCloseX = 285, kCloseY = -70, kLabelBelow = 193;
    static constexpr double kDepth = -2;

    engine::Handle eye, close;
};

class oNotEnoughEye : public GameObject {
    KIND(oNotEnoughEye, GameObject)
public:
    static void declare(engine::Declare<oNotEnoughEye>& d);
    void onStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }

    static constexpr double kTurn = 10;
};

// Closes the popup two frames after the press: the shop's buttons may act again, and whatever the
// popup's opener put to sleep wakes.
class oButtonClose2 : public GameObject {
    KIND(oButtonClose2, GameObject)
public:
    static void declare(engine::Declare<oButtonClose2>& d);
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override;
    void onPress() override;
    void onLeave() override { imageIndex = 0; }
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }

    static constexpr int kDelay = 2;
};

// Opens the not-enough popup in the middle of the view, unless it shows already.
void openNotEnough(engine::World& w);

void registerCharacterKinds();

}  // namespace kestrava
