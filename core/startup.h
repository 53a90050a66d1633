// The road from launch to the main menu: the start-up controller in the start room, the logo
// screen and the loading screen.
#pragma once

#include <array>
#include <string_view>

#include "core/display.h"
#include "core/object.h"

namespace kestrava {

// Gives the game state its start values, loads the save file and sets the English labels; three
// frames later fits every room's view to the display and moves on to the logo screen.
class oScreenControl : public GameObject {
    KIND(oScreenControl, GameObject)
public:
    void onCreate() override;
    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;

    // Overrides of the view start heights for the level at place 1..4 of its chapter; 0 for none.
    double positionL1 = 0, positionL2 = 0, positionL3 = 0, positionL4 = 0;
    StartHeights heights;
};

// Fades the logo in, then after 150 frames moves on to the loading screen.
class oCompanyLogo : public GameObject {
    KIND(oCompanyLogo, GameObject)
public:
    static void declare(engine::Declare<oCompanyLogo>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    static constexpr double kFadeStep = 0.03;
};

// Holds the loading picture for 180 frames, then moves on to the main menu. The picture is drawn
// for the base screen and covers the whole view on displays of other shapes.
class oLoadingScreen : public GameObject {
    KIND(oLoadingScreen, GameObject)
public:
    static void declare(engine::Declare<oLoadingScreen>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;

private:
    void drawProgress(engine::Draw& d, double left, double top, double scale) const;
};

// The daily reminder: the game's pending reminders cancelled, and one scheduled a day from now with
// the game's name as its title and one of the five messages, chosen at random. So at most one of
// them is ever pending, due a day after the last start.
void scheduleReminder(engine::World& w);
inline constexpr std::string_view kReminderTag = "undefined";
extern const std::array<std::string_view, 5> kReminderMessages;

// Registers the start-up controller, the logo and the loading screen (the game's assembly calls it before any room loads).
void registerCoreKinds();

}  // namespace kestrava
