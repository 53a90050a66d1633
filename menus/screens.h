// What the menu screens show besides their buttons: the main menu's background, title, total best
// score, candy balance and turning candy; the screens' titles and help pages; the rolling credits.
#pragma once

#include "core/object.h"

namespace kestrava {

// The menu's sky, sea and islands, over the whole room. On a display taller or wider than the room
// the picture's edge rows and columns are drawn out to the view's edges.
class oMenuBG : public GameObject {
    KIND(oMenuBG, GameObject)
public:
    static void declare(engine::Declare<oMenuBG>& d);
    void onDraw(engine::Draw& d) override;

    static constexpr double kDepth = 1000;  // behind everything of the screen
};

// Draws the menu background picture with its top-left corner at (ox, oy), its edges drawn out to
// the view's edges where the view reaches past it.
void drawMenuBackground(engine::Draw& d, engine::World& w, engine::SpriteId picture, double ox, double oy);

// The game's title on the main menu; it makes the game services' controller unless one is there.
class oMenuLogo : public GameObject {
    KIND(oMenuLogo, GameObject)
public:
    static void declare(engine::Declare<oMenuLogo>& d);
    void onCreate() override;
};

// The total of the best scores of the first four chapters (levels 1 to 19), taken once as the main
// menu appears and posted to the leaderboard.
class oBestScore : public GameObject {
    KIND(oBestScore, GameObject)
public:
    static void declare(engine::Declare<oBestScore>& d);
    void onCreate() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override { out["total"] = total; }

    static constexpr int kLastCountedLevel = 19;
    double total = 0;
};

// The sum that oBestScore shows: the best scores of levels 1 to 19.
[[nodiscard]] double menuBestScore(const Globals& g);

// The candy balance, drawn over everything else of the menu.
class oCandyBarMenu : public GameObject {
    KIND(oCandyBarMenu, GameObject)
public:
    static void declare(engine::Declare<oCandyBarMenu>& d);
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
};

// The big candy of the main menu, turning a degree a frame.
class oMenuCandy : public GameObject {
    KIND(oMenuCandy, GameObject)
public:
    static void declare(engine::Declare<oMenuCandy>& d);
    void onCreate() override { imageSpeed = 0; }
    void onStep() override;
};

// A title or page of words: it takes its label's picture when it is created and keeps it until the
// screen is left, so a change of language shows on these when their screen is entered again.
class LabelTitle : public GameObject {
public:
    void onCreate() override;

protected:
    [[nodiscard]] virtual double label() const = 0;
};

#define KESTRAVA_LABEL_TITLE(Name, Label)                                  \
    class Name : public LabelTitle {                                       \
        KIND(Name, GameObject)                                             \
    protected:                                                             \
        [[nodiscard]] double label() const override { return g().Label; } \
    };
KESTRAVA_LABEL_TITLE(oSelectWorld, USelectWorld)
KESTRAVA_LABEL_TITLE(oSelectCharacter, USelectCharacter)
KESTRAVA_LABEL_TITLE(oSelect2Powers, USelect2Powers)
KESTRAVA_LABEL_TITLE(oSettingsName, USettings)
KESTRAVA_LABEL_TITLE(oHelpName, UHelpName)
KESTRAVA_LABEL_TITLE(oHelp1, UHelp1)
KESTRAVA_LABEL_TITLE(oHelp2, UHelp2)
KESTRAVA_LABEL_TITLE(oHelp4, UHelp4)
KESTRAVA_LABEL_TITLE(oUController, UController)
KESTRAVA_LABEL_TITLE(oUControllerDes, UControllerDes)
#undef KESTRAVA_LABEL_TITLE

// The chapter rooms' title, drawn from the current label each time.
class oSelectLevel : public GameObject {
    KIND(oSelectLevel, GameObject)
public:
    void onDraw(engine::Draw& d) override;
};

// The credits roll up the screen, two pictures one under the other, and start again from below.
class oCreditsDisplay : public GameObject {
    KIND(oCreditsDisplay, GameObject)
public:
    static void declare(engine::Declare<oCreditsDisplay>& d);
    void onStep() override;
    void onDraw(engine::Draw& d) override;

    static constexpr double kSpeed = 4;
    static constexpr double kSecondBelow = 1287;  // sCredits2 below sCredits1
    static constexpr double kGoneAbove = -2574;   // both pictures past the top
    static constexpr double kRestartAt = 1728;    // the room's bottom edge
};

// The picture of the controls screen: the ship and the finger that drags it.
class oControlsPicture : public GameObject {
    KIND(oControlsPicture, GameObject)
public:
    static void declare(engine::Declare<oControlsPicture>& d);
};

void registerMenuScreens();

}  // namespace kestrava
