// The power shop, the shop's second screen: a list of the seven powers that scrolls up and down. In
// each row the player raises the power's level with candies (up to 5) and chooses it for the
// loadout or takes it out: at most two powers go into a level, in `powera` and `powerb`, where they
// sit on the two power buttons. The levels, the loadout and the lowered balance stay in memory while
// the shop is open and reach the save file together, when the shop is left by either of its two
// buttons.
#pragma once

#include <span>
#include <string_view>

#include "core/object.h"
#include "menus/buttons.h"

namespace kestrava {

struct ShopPower {
    int number;                  // 1..7, as in `powera` and `powerb`
    std::string_view row;        // oPower1 …
    std::string_view selector;   // oPower1Select …
    std::string_view buy;        // oBuyPower1 …
    engine::SpriteRef icon;      // sPowerShield …
    double Globals::*name;       // UPowerShieldName …
    double Globals::*description;
    double Globals::*level;      // power1length …
};

// The seven rows, top to bottom.
[[nodiscard]] std::span<const ShopPower> shopPowers();

inline constexpr int kTopPowerLevel = 5;
inline constexpr double kPowerPriceUnit = 1000;  // cost: the next level costs this times that level
// What raising a power from `level` to the next costs.
[[nodiscard]] constexpr double powerPrice(double level) { return kPowerPriceUnit * (level + 1); }

// A power's row: its card with the icon, the name and what the power does, and its selector and buy
// button, which it keeps in place. One class serves oPower1 … oPower7.
class PowerRow : public GameObject {
    KIND(PowerRow, GameObject)
public:
    static void declare(engine::Declare<PowerRow>& d);
    void onCreate() override;
    void onStep() override;
    void onDraw(engine::Draw& d) override;

    static constexpr double drawX = 415, drawY = 188;  // the card's origin
    static constexpr double kSelectorX = 258, kSelectorY = -94, kBuyX = 275, kBuyY = 106;
    static constexpr double kIconX = -268, kIconY = -2, kNameX = -76, kNameY = -113, kTextX = -20, kTextY = 102;
    // The rows stand this far apart, power 1 at the top.
    static constexpr double kSpacing = 448;

    [[nodiscard]] const ShopPower* power() const { return power_; }
    engine::Handle sel, buy;

private:
    const ShopPower* power_ = nullptr;
};

// Chooses its power for the loadout, or takes it out, at the touch press. One class serves
// oPower1Select … oPower7Select.
class PowerSelector : public GameObject {
    KIND(PowerSelector, GameObject)
public:
    static void declare(engine::Declare<PowerSelector>& d);
    void onCreate() override;
    void onPress() override { timer[0] = 1; }
    void onTimer(int n) override;
    void onStep() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override { out["selected"] = selected; }

    [[nodiscard]] const ShopPower* power() const { return power_; }
    int selected = 0;

private:
    void toggle();
    const ShopPower* power_ = nullptr;
};

// Buys the next level of its power at the touch press, or opens the not-enough popup and sleeps
// until it closes; it shows the power's level bar and the next level's price. One class serves
// oBuyPower1 … oBuyPower7.
class BuyPowerButton : public GameObject {
    KIND(BuyPowerButton, GameObject)
public:
    static void declare(engine::Declare<BuyPowerButton>& d);
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override;
    void onPress() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override { out["cost"] = cost; }

    static constexpr double kPop = 1.2;
    static constexpr int kPopFrames = 3;
    static constexpr double kBarX = -449, kBarY = -142, kSegment = 100, kBarHeight = 85;
    static constexpr double kPriceX = -110, kPriceY = -40, kPriceScale = 0.7;
    static constexpr int kBuyFrame = 0, kFullFrame = 1;

    [[nodiscard]] const ShopPower* power() const { return power_; }
    double cost = kPowerPriceUnit;

private:
    [[nodiscard]] double& level() const { return g().*power_->level; }
    const ShopPower* power_ = nullptr;
};

// Scrolls the list with the finger, in the display's pixels, and lets it glide on after a flick;
// it never takes the view closer than 144 pixels to the room's top or bottom edge. It also draws
// the shop's backdrop, which stands still on the screen.
class oScroll : public GameObject {
    KIND(oScroll, GameObject)
public:
    static void declare(engine::Declare<oScroll>& d);
    void onCreate() override;
    void onPressAnywhere() override { pressed_ = true; }
    void onReleaseAnywhere() override { released_ = true; }
    void onStep() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    static constexpr double kMargin = 144;
    static constexpr double kDepth = 1000;  // behind everything of the screen

    int scroll = 0;
    double prevy = 0;
    double momentum2 = 0;
    int scrolldir2 = 0;
    int usemomentum = 1;

private:
    [[nodiscard]] double lowestTop() const;
    [[nodiscard]] double highestTop() const { return kMargin; }
    void glide();
    void drag();
    bool pressed_ = false, released_ = false;
};

// The shop's two ways out, pinned to the view's bottom corners; both store the levels, the loadout
// and the balance first. They keep to the bottom edge on displays taller than 2:3 too, as the
// other screens' back buttons do, rather than float over the list.
class ShopExit : public MenuButton {
public:
    void onEndStep() override;

    static constexpr double kFromSide = 80, kFromTop = 1344;  // on a 2:3 view
    static constexpr double kFromBottom = kBaseViewHeight - kFromTop;
    static constexpr double kDepth = -10;

protected:
    [[nodiscard]] virtual bool onRight() const = 0;
    void leaveFor(const char* room);
};

// Back to the character screen; the phone's back key does the same.
class oButtonChar : public ShopExit {
    KIND(oButtonChar, GameObject)
public:
    static void declare(engine::Declare<oButtonChar>& d);

protected:
    [[nodiscard]] bool onRight() const override { return false; }
    [[nodiscard]] bool answersBackKey() const override { return true; }
    void act() override { leaveFor("rCharSelection"); }
};

// On to the chapters.
class oButtonChap : public ShopExit {
    KIND(oButtonChap, GameObject)
public:
    static void declare(engine::Declare<oButtonChap>& d);

protected:
    [[nodiscard]] bool onRight() const override { return true; }
    void act() override { leaveFor("rChapters"); }
};

void registerPowerShopKinds();

}  // namespace kestrava
