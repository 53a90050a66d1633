// The shop played with touches where the player sees them: paging the ships, buying at and just
// below a price, choosing after buying, the popup and what it holds still, the loadout's rule for
// two slots, the power levels' prices, the scrolling list's limits and glide, the store on leaving,
// and the chosen ship and powers in the next level, also after the game is started again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/characters.h"
#include "menus/power_shop.h"
#include "powers/buttons.h"
#include "tests/game_fixture.h"

namespace {

using engine::InputEvent;
using kestrava::CharacterSelect;
using kestrava::oCharSelControl;
using kestrava::oNotEnough;
using kestrava::oScroll;

// Base of the tests below. Touches come in two coordinate systems: tap and closePopup work in room
// coordinates, where instances stand, while the Screen helpers send display pixels, which the
// scrolling list measures. Each Screen helper steps exactly one frame, so a run of them is also a
// record of finger speed.
struct ShopFixture : gametest::GameFixture {
    // Display pixels, for the list that scrolls by them.
    void pressScreen(double x, double y) { world->step({touch(InputEvent::Type::Press, {x, y})}); }
    void moveScreen(double x, double y) { world->step({touch(InputEvent::Type::Move, {x, y})}); }
    void releaseScreen(double x, double y) { world->step({touch(InputEvent::Type::Release, {x, y})}); }
    // A tap on an instance, and the frames its action waits.
    void tap(std::string_view kind, int settle = 3) {
        // This tap goes by kind name and hides the inherited one that takes an instance.
        engine::Instance& i = named(kind);
        // The point is copied before the press, so the release lands on the same spot even if the
        // instance moves or goes away in between.
        const double x = i.x, y = i.y;
        pressAt(x, y);
        releaseAt(x, y);
        // Callers raise the wait for arrows and room changes, and lower it to 1 to catch a popup
        // in its first frame.
        steps(settle);
    }
    engine::Instance& named(std::string_view kind) {
        engine::Instance* i = world->first(engine::Kinds::registry().find(kind));
        // A throw fails the test with a readable reason. ASSERT macros cannot serve here, since
        // they need a function that returns void.
        if (!i) throw std::runtime_error(std::string(kind) + " is not on " + world->roomName());
        return *i;
    }
    // A sleeping instance is not found either, which the power shop tests use to tell that a buy
    // button rests under the popup.
    bool exists(std::string_view kind) { return world->first(engine::Kinds::registry().find(kind)) != nullptr; }
    CharacterSelect& select(int character) {
        // The cast is unchecked, so the number must name an existing select button.
        return static_cast<CharacterSelect&>(named("oCharSel" + std::to_string(character)));
    }
    // Pages count downwards from 0, so ship n stands on page 1 - n. pageTo(3) taps while -page is
    // below 2 and ends on page -2. It only ever turns right, so a page already past the ship is
    // left as it is. The pager must exist, which holds on the character screen.
    oCharSelControl& pager() { return *world->first<oCharSelControl>(); }
    // Turns to a character's page with the right arrow, as a player would.
    void pageTo(int character) {
        while (-pager().page < character - 1) tap("oCharSelRight", kestrava::CharacterArrow::kDelay + 1);
        steps(40);  // the row eases into place
    }
    void closePopup() {
        engine::Instance& close = named("oButtonClose2");
        pressAt(close.x, close.y);
        releaseAt(close.x, close.y);
        // Two frames suffice for the popup's parts to go and canClick to return to 1, which
        // callers check straight away.
        steps(2);
    }
    double selectorOf(int power) {
        return static_cast<kestrava::PowerSelector&>(named("oPower" + std::to_string(power) + "Select")).selected;
    }
    // Scrolls the list until a row stands on the screen, by the scroller's own drag.
    void scrollToRow(int power) {
        // The bound keeps the loop from running forever: the list stops at its edges, so a row
        // near an end may never reach the middle band. The loop then gives up without failing, and
        // the row may still be on screen for a tap.
        for (int i = 0; i < 20; ++i) {
            const engine::Instance& row = named("oPower" + std::to_string(power));
            const auto& v = world->view();
            // The row must stand more than 400 room units inside both edges. With a view at 500
            // that is 1400 high, that means between 900 and 1500.
            if (row.y > v.y + 400 && row.y < v.y + v.h - 400) return;
            // A row too high needs the content to come down, so the finger drags down by 150, and
            // the other way round.
            const double dy = row.y < v.y + 400 ? 150 : -150;
            pressScreen(240, 360);
            moveScreen(240, 360 + dy / 2);
            moveScreen(240, 360 + dy);
            moveScreen(240, 360 + dy);  // a still last frame: no glide
            releaseScreen(240, 360 + dy);
        }
    }
    std::string saved() { return readSave(); }
};

// ---- the character screen -----------------------------------------------------------------------

TEST_F(ShopFixture, SwipesOfMoreThanAHundredPixelsTurnPagesThatStopAtTheFirstAndLastShip) {
    enter("rCharSelection");
    steps(2);
    const double y = 900;
    // One swipe is a press in the middle, a single move and a release. The move goes through
    // onScreen because touch events carry display positions, while the swipe is given in room
    // units.
    auto swipe = [&](double dx) {
        pressAt(576, y);
        world->step({touch(InputEvent::Type::Move, onScreen(576 + dx, y))});
        releaseAt(576 + dx, y);
    };
    swipe(100);  // on the first page, and exactly 100 pixels: nothing
    EXPECT_EQ(pager().page, 0);
    swipe(-100);
    EXPECT_EQ(pager().page, 0);
    // One unit past the threshold is the first swipe that counts, and a swipe to the left leads to
    // the next ship.
    swipe(-101);
    EXPECT_EQ(pager().page, -1);
    // More swipes than there are pages left, with no wait between them: the page must stop at the
    // last one and not wrap round.
    for (int i = 0; i < 8; ++i) swipe(-300);
    EXPECT_EQ(pager().page, oCharSelControl::kLastPage);
    steps(60);
    // The last ship stands in the middle of the view; the right arrow is gone, the left one shows.
    EXPECT_NEAR(named("oChar6").x, 576, 1);
    EXPECT_FALSE(named("oCharSelRight").visible);
    EXPECT_TRUE(named("oCharSelLeft").visible);
    tap("oCharSelRight", 12);  // hidden and at the end: no page
    EXPECT_EQ(pager().page, oCharSelControl::kLastPage);
    // Going back adds one, as pages count downwards.
    tap("oCharSelLeft", 12);
    EXPECT_EQ(pager().page, oCharSelControl::kLastPage + 1);
}

// One case: the ship, the candies held on arrival, and whether they are enough.
struct Purchase {
    int character;
    double balance;
    bool buys;
};
// GoogleTest finds this by argument lookup and uses it to name a failing case. It has to stay in
// the same namespace as the type.
void PrintTo(const Purchase& p, std::ostream* os) { *os << "ship " << p.character << " with " << p.balance << " candies"; }

struct CharacterPurchase : ShopFixture, ::testing::WithParamInterface<Purchase> {};

TEST_P(CharacterPurchase, ABalanceAtThePriceBuysWithoutChoosingAndOneBelowOpensThePopup) {
    const Purchase p = GetParam();
    // The cast to int matters: std::to_string on a double would write 1000.000000 into the save.
    writeSave("[default]\ntotalCandies=" + std::to_string(static_cast<int>(p.balance)) + "\n");
    enter("rCharSelection");
    pageTo(p.character);
    const std::string flag = "player" + std::to_string(p.character) + "bought";
    tap("oCharSel" + std::to_string(p.character));
    EXPECT_EQ(g().playerType, 1) << "buying never chooses";
    if (p.buys) {
        EXPECT_EQ(g().totalCandies, 0);
        // A ship is stored the moment it is bought, unlike power levels, which wait until the shop
        // is left.
        EXPECT_NE(saved().find(flag + "=1"), std::string::npos) << saved();
        EXPECT_NE(saved().find("totalCandies=0"), std::string::npos) << saved();
        EXPECT_EQ(audio.timesPlayed("sndMoneyCut"), 1);
        EXPECT_FALSE(world->exists<oNotEnough>());
    } else {
        EXPECT_EQ(g().totalCandies, p.balance);
        // The save was written without this key, so finding it at all would mean that a refused
        // purchase had been stored.
        EXPECT_EQ(saved().find(flag), std::string::npos) << saved();
        EXPECT_TRUE(world->exists<oNotEnough>());
        EXPECT_EQ(g().canClick, 0);
        EXPECT_EQ(audio.timesPlayed("sndNoMoney"), 1);
    }
}

// Each ship is tried at its exact price and one candy below, which pins the comparison: a balance
// equal to the price must buy.
INSTANTIATE_TEST_SUITE_P(Prices, CharacterPurchase,
                         ::testing::Values(Purchase{2, 1000, true}, Purchase{2, 999, false}, Purchase{3, 2000, true},
                                           Purchase{3, 1999, false}, Purchase{6, 5000, true},
                                           Purchase{6, 4999, false}));

TEST_F(ShopFixture, ABoughtShipIsNotSoldAgainASecondTapChoosesItAndATapOnTheChosenOneWritesNothing) {
    // 2500 leaves 1500 after the first purchase, still enough for another 1000, so a wrongly
    // repeated sale would show in the balance.
    writeSave("[default]\ntotalCandies=2500\n");
    enter("rCharSelection");
    pageTo(2);
    tap("oCharSel2");
    ASSERT_EQ(g().totalCandies, 1500);
    tap("oCharSel2");
    EXPECT_EQ(g().totalCandies, 1500) << "a bought ship costs nothing more";
    EXPECT_EQ(g().playerType, 2);
    EXPECT_EQ(select(2).selected, 1);
    EXPECT_EQ(select(1).selected, 0);
    EXPECT_NE(saved().find("playerType=2"), std::string::npos) << saved();
    // Tapped again while chosen: nothing changes on disk.
    std::filesystem::remove(saveFile());
    // The file was just deleted, so any write would bring it back. Comparing contents would miss a
    // rewrite of the same values.
    tap("oCharSel2");
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(audio.timesPlayed("sndMoneyCut"), 1);
}

TEST_F(ShopFixture, ThePopupRisesToTheMiddleAndItsCloseButtonGivesTheShopBack) {
    writeSave("[default]\ntotalCandies=10\n");
    enter("rCharSelection");
    pageTo(2);
    // A single frame of waiting, so that the popup is still seen below the view before it has
    // risen.
    tap("oCharSel2", 1);
    auto* popup = world->first<oNotEnough>();
    ASSERT_NE(popup, nullptr);
    const auto& v = world->view();
    EXPECT_GT(popup->y, v.y + v.h);  // it starts below the view
    steps(40);
    EXPECT_LT(popup->y, v.y + v.h / 2);
    // The popup moves in whole steps and stops on the first one past the middle, so it may
    // overshoot by less than one step. With a speed of 50 and a middle at 720 it would rest
    // between 670 and 720.
    EXPECT_GT(popup->y, v.y + v.h / 2 - oNotEnough::kRiseSpeed);
    EXPECT_EQ(popup->vspeed(), 0);
    EXPECT_NEAR(named("oNotEnoughEye").y, popup->y - oNotEnough::kEyeAbove, 1e-9);
    EXPECT_TRUE(exists("oDarken"));
    // The select buttons stay active under the popup: a second tap does not open a second popup.
    tap("oCharSel2");
    EXPECT_EQ(world->count<oNotEnough>(), 1);
    closePopup();
    EXPECT_EQ(g().canClick, 1);
    for (const char* part : {"oNotEnough", "oNotEnoughEye", "oButtonClose2", "oDarken"})
        EXPECT_FALSE(exists(part)) << part;
}

TEST_F(ShopFixture, UnderThePopupTheCharacterScreensButtonsStillBuyAndChoose) {
    // 1500 is too little for ship 3 at 2000 but enough for ship 2 at 1000, leaving 500.
    writeSave("[default]\ntotalCandies=1500\n");
    enter("rCharSelection");
    pageTo(3);
    tap("oCharSel3");  // 2000: too dear
    ASSERT_TRUE(world->exists<oNotEnough>());
    steps(30);
    // The long wait covers both the arrow's delay and the row easing back, so that ship 2 is in
    // place for the next tap.
    tap("oCharSelLeft", 40);
    tap("oCharSel2");
    EXPECT_EQ(g().player2bought, 1);
    EXPECT_EQ(g().totalCandies, 500);
    EXPECT_TRUE(world->exists<oNotEnough>());
}

TEST_F(ShopFixture, ThePowerShopReachedWithThePopupStillOpenTakesTouches) {
    writeSave("[default]\ntotalCandies=10\n");
    enter("rCharSelection");
    pageTo(2);
    tap("oCharSel2");
    ASSERT_EQ(g().canClick, 0);
    steps(30);
    tap("oFrontPowers", 6);
    ASSERT_EQ(world->roomName(), "rPowerSelection");
    // The popup was never closed, so its canClick of 0 would carry over in the globals if entering
    // this room did not set it back to 1.
    EXPECT_EQ(g().canClick, 1);
}

// ---- the power shop ---------------------------------------------------------------------------

struct PowerShop : ShopFixture {
    // The text follows the section header directly, so it holds whole key=value lines, each ending
    // in a newline.
    void open(const std::string& save) {
        writeSave("[default]\n" + save);
        enter("rPowerSelection");
        steps(2);
    }
};

// Here level is the one already owned before the tap, so the price tried is that of level + 1.
struct LevelPurchase {
    int level;
    double balance;
    bool buys;
};
void PrintTo(const LevelPurchase& p, std::ostream* os) { *os << "level " << p.level << " with " << p.balance << " candies"; }

struct PowerLevelPurchase : PowerShop, ::testing::WithParamInterface<LevelPurchase> {};

TEST_P(PowerLevelPurchase, TheNextLevelCostsAThousandTimesItsNumber) {
    const LevelPurchase p = GetParam();
    open("totalCandies=" + std::to_string(static_cast<int>(p.balance)) + "\npower2len=" + std::to_string(p.level) + "\n");
    // A touch only reaches a button on the screen, so the row is brought into view first.
    scrollToRow(2);
    const std::string before = saved();
    tap("oBuyPower2", 1);
    EXPECT_EQ(saved(), before) << "nothing reaches the file before the shop is left";
    if (p.buys) {
        EXPECT_EQ(g().power2length, p.level + 1);
        // From level 4 with 5000 candies, the fifth level costs 5000 and leaves 0.
        EXPECT_EQ(g().totalCandies, p.balance - 1000 * (p.level + 1));
        EXPECT_FALSE(world->exists<oNotEnough>());
    } else if (p.level == kestrava::kTopPowerLevel) {
        // 99999 candies would pay for any level, so only the top level can be what stops this
        // sale.
        EXPECT_EQ(g().power2length, p.level);
        EXPECT_EQ(g().totalCandies, p.balance);
        EXPECT_FALSE(world->exists<oNotEnough>()) << "a full power only clicks";
        EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    } else {
        EXPECT_EQ(g().power2length, p.level);
        EXPECT_EQ(g().totalCandies, p.balance);
        EXPECT_TRUE(world->exists<oNotEnough>());
        EXPECT_FALSE(exists("oBuyPower2")) << "the button that opened the popup sleeps";
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, PowerLevelPurchase,
                         ::testing::Values(LevelPurchase{0, 1000, true}, LevelPurchase{0, 999, false},
                                           LevelPurchase{1, 2000, true}, LevelPurchase{1, 1999, false},
                                           LevelPurchase{4, 5000, true}, LevelPurchase{5, 99999, false}));

TEST_F(PowerShop, WhileThePopupShowsSelectorsBuyButtonsAndTheListWaitUntilItCloses) {
    open("totalCandies=500\npowera=1\n");
    tap("oBuyPower1", 1);
    ASSERT_TRUE(world->exists<oNotEnough>());
    steps(30);
    const double top = world->view().y;
    // The selector is still found by name under the popup, so it is awake but must ignore the tap,
    // whereas the buy button sleeps.
    tap("oPower2Select");
    EXPECT_EQ(g().powerb, 0);
    EXPECT_EQ(selectorOf(2), 0);
    // A drag of 500 pixels that would scroll the list if it were listening.
    pressScreen(240, 600);
    moveScreen(240, 300);
    moveScreen(240, 100);
    releaseScreen(240, 100);
    EXPECT_EQ(world->view().y, top);
    closePopup();
    EXPECT_TRUE(exists("oBuyPower1")) << "awake again";
    tap("oPower2Select");
    EXPECT_EQ(g().powerb, 2);
}

// The slots go from 1,0 to 1,2, then 1,3, then 0,3 and at last 2,3. Taking a power out leaves a
// gap and does not shift the other one forward.
TEST_F(PowerShop, TheFirstSlotFillsFirstAndAThirdPowerReplacesTheSecond) {
    open("powera=1\npowerb=0\n");
    EXPECT_EQ(selectorOf(1), 1);
    tap("oPower2Select");
    EXPECT_EQ(g().powera, 1);
    EXPECT_EQ(g().powerb, 2);
    scrollToRow(3);
    tap("oPower3Select");
    EXPECT_EQ(g().powera, 1);
    EXPECT_EQ(g().powerb, 3);
    EXPECT_EQ(selectorOf(2), 0);
    EXPECT_EQ(selectorOf(3), 1);
    scrollToRow(1);
    tap("oPower1Select");  // out of the first slot
    EXPECT_EQ(g().powera, 0);
    EXPECT_EQ(g().powerb, 3);
    tap("oPower2Select");  // the empty first slot fills before the second
    EXPECT_EQ(g().powera, 2);
    EXPECT_EQ(g().powerb, 3);
    // The three selections are powers 2, 3 and 2 again. Only tapping power 1 out counts as a
    // deselection: power 2 being replaced by 3 makes no such sound.
    EXPECT_EQ(audio.timesPlayed("sndPowerSelect"), 3);
    EXPECT_EQ(audio.timesPlayed("sndPowerDeselect"), 1);
}

struct Exit {
    const char* button;
    const char* room;
};
void PrintTo(const Exit& e, std::ostream* os) { *os << e.button; }

struct ShopExitStore : PowerShop, ::testing::WithParamInterface<Exit> {};

TEST_P(ShopExitStore, LeavingByEitherButtonStoresLevelsLoadoutAndBalanceTogether) {
    // 3000 pays for exactly two levels, 1000 and then 2000, so the balance stored on leaving is 0.
    open("totalCandies=3000\npowera=1\n");
    tap("oBuyPower1", 1);
    tap("oBuyPower1", 1);
    tap("oPower2Select");
    ASSERT_EQ(g().power1length, 2);
    EXPECT_EQ(saved().find("power1len"), std::string::npos) << "levels wait in memory";
    tap(GetParam().button, 6);
    EXPECT_EQ(world->roomName(), GetParam().room);
    const std::string file = saved();
    // power7len=0 is in the list to show that levels never bought are written too.
    for (const char* kept : {"power1len=2", "totalCandies=0", "powera=1", "powerb=2", "power7len=0"})
        EXPECT_NE(file.find(kept), std::string::npos) << kept << " in\n" << file;
    EXPECT_EQ(g().power1, 600) << "the shield's frames follow its level";
}

INSTANTIATE_TEST_SUITE_P(Exits, ShopExitStore,
                         ::testing::Values(Exit{"oButtonChar", "rCharSelection"}, Exit{"oButtonChap", "rChapters"}));

TEST_F(PowerShop, TheListStopsAtItsEdgesAndGlidesOnAfterAFlick) {
    open("");
    // This is a reference to the live view, so v.y changes with every step. Positions needed for
    // later comparison are copied into released and still.
    const auto& v = world->view();
    const double top = oScroll::kMargin, bottom = world->roomHeight() - oScroll::kMargin - v.h;
    EXPECT_EQ(v.y, top);
    // Dragging down at the top goes no further.
    pressScreen(240, 200);
    moveScreen(240, 400);
    releaseScreen(240, 400);
    EXPECT_EQ(v.y, top);
    steps(30);
    EXPECT_EQ(v.y, top);
    // A flick up: the finger's last frame moved 40 display pixels, so the list glides on at 20, 19,
    // ... 1 pixels a frame after the release.
    pressScreen(240, 600);
    moveScreen(240, 560);
    moveScreen(240, 520);
    const double released = v.y;
    releaseScreen(240, 520);
    steps(40);
    // The glide starts at half the finger's last 40 pixels and loses 1 a frame: 20 + 19 + ... + 1
    // = 210. The 40 frames stepped outlast its 20.
    EXPECT_EQ(v.y, released + 20.0 * 21 / 2);
    // A drag whose last frame stood still leaves no glide.
    pressScreen(240, 600);
    moveScreen(240, 500);
    moveScreen(240, 500);
    const double still = v.y;
    releaseScreen(240, 500);
    steps(10);
    EXPECT_EQ(v.y, still);
    // A long flick towards the bottom stops dead at the bottom edge.
    for (int i = 0; i < 6; ++i) {
        pressScreen(240, 700);
        moveScreen(240, 500);
        moveScreen(240, 300);
        releaseScreen(240, 300);
        steps(3);
    }
    steps(60);
    EXPECT_EQ(v.y, bottom);
    // The edge must also clear the momentum, not just hold the view in place.
    EXPECT_EQ(world->first<oScroll>()->momentum2, 0);
    // The pinned buttons keep their places on the screen.
    EXPECT_EQ(named("oButtonChap").y, v.y + kestrava::ShopExit::kFromTop);
}

TEST_F(PowerShop, OnATallDisplayTheWaysOutKeepToTheBottomCorners) {
    writeSave("[default]\n");
    enter("rPowerSelection", engine::OsKind::Android, 640, 1136);
    steps(2);
    const auto& v = world->view();
    // Guards the setup: unless the view is really taller than 1440, the checks below would not be
    // testing a tall display.
    ASSERT_GT(v.h, 1440);
    EXPECT_EQ(v.y, oScroll::kMargin) << "the list opens at its top";
    for (const char* exit : {"oButtonChar", "oButtonChap"})
        EXPECT_EQ(named(exit).y, v.y + v.h - kestrava::ShopExit::kFromBottom) << exit;
}

// ---- into the level, and after a restart --------------------------------------------------------

TEST_F(ShopFixture, TheChosenShipAndPowersFlyTheNextLevelAndSurviveARestart) {
    // Exactly enough for ship 2 at 1000 and the first level of power 3 at 1000, so 0 candies
    // remain after the restart.
    writeSave("[default]\ntotalCandies=2000\nlevelUnlocked=2\n");
    enter("rCharSelection");
    pageTo(2);
    tap("oCharSel2");
    // The first tap bought the ship and this one chooses it.
    tap("oCharSel2");
    tap("oFrontPowers", 6);
    ASSERT_EQ(world->roomName(), "rPowerSelection");
    steps(2);
    scrollToRow(3);
    tap("oBuyPower3", 1);
    // The save names no powers, yet the level is expected to show power 1 beside power 3, so the
    // new choice must take the second slot and leave the first alone.
    tap("oPower3Select");
    tap("oButtonChap", 6);
    ASSERT_EQ(world->roomName(), "rChapters");
    // The lambda reaches the world through the fixture, so its second call sees the world as it
    // stands after the launch. A failed ASSERT inside leaves only the lambda, and the test goes
    // on.
    auto checkLevel = [&](const char* when) {
        world->goTo("rLevel12");
        steps(3);
        ASSERT_EQ(world->roomName(), "rLevel12") << when;
        const auto* ship = world->first(engine::Kinds::registry().find("oPlayer"));
        ASSERT_NE(ship, nullptr) << when;
        EXPECT_EQ(ship->sprite, world->sprite(kestrava::sPlayer2)) << when;
        const auto* right = world->first<kestrava::oPower>();
        const auto* left = world->first<kestrava::oPowerChange>();
        ASSERT_TRUE(right && left) << when;
        EXPECT_EQ(right->sprite, world->sprite(kestrava::sPower1Icon)) << when;
        EXPECT_EQ(left->sprite, world->sprite(kestrava::sPower3Icon)) << when;
        EXPECT_EQ(g().power3, 1) << when;
    };
    checkLevel("in the same run");
    // Starting again means that what is checked from here on must come from the save file and not
    // from values left in memory.
    launch("rMenu");
    steps(5);
    EXPECT_EQ(g().playerType, 2);
    EXPECT_EQ(g().player2bought, 1);
    EXPECT_EQ(g().totalCandies, 0);
    checkLevel("after a restart");
}

}  // namespace
