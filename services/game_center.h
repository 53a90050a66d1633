// The phone's game service: the controller that logs the player in when the main menu first shows,
// prepares the social network and starts the cross-promotion service; the buttons that open the
// service's own achievements and leaderboard screens; and the six achievements that winning chosen
// levels gives, each with its candy bonus. On Android the game keeps its own record of what it has
// awarded, in "Data.ini"; on iOS the service's achievements list says what is still to give.
#pragma once

#include <string>
#include <string_view>

#include "core/object.h"
#include "core/service_settings.h"

namespace kestrava {

inline constexpr std::string_view kFlagsFile = "Data.ini";
inline constexpr std::string_view kFlagsSection = "ANDROID";
inline constexpr std::string_view kIosLeaderboard = "Leaderboard_1";

// The achievement (0..5) that winning the room gives on this system, or -1.
[[nodiscard]] int achievementForRoom(engine::OsKind os, std::string_view room);
[[nodiscard]] int achievementBonus(int achievement);
// "Achievement_1" .. "Achievement_6", the iOS service's names.
[[nodiscard]] std::string iosAchievementId(int achievement);
// "ACHIEVEMENT0" .. "ACHIEVEMENT5", the flags' keys in "Data.ini".
[[nodiscard]] std::string achievementFlagKey(int achievement);

// Made by the main menu's title and kept through every room after: it logs in when the device is
// online, and signs the game in (`achieve_system`) when the service confirms.
class obj_game_center : public GameObject {
    KIND(obj_game_center, GameObject)
public:
    enum Timer : int { kCrossPromotion = 1 };
    void onCreate() override;
    void onTimer(int n) override;
    void onServiceReply(const engine::ServiceReply& reply) override;
    void onDraw(engine::Draw&) override {}
};

// The service buttons: the pressed look while the finger is on them and the click on release; their
// action runs on the press itself.
class ServiceButton : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override;
    void onPress() override;
    void onLeave() override { imageIndex = 0; }
    void onRelease() override;
    void onDraw(engine::Draw& d) override;

protected:
    virtual void act() = 0;
    [[nodiscard]] virtual bool standsOn(engine::OsKind) const { return true; }
    // The icon over the button and how far above the button's position it stands.
    [[nodiscard]] virtual engine::SpriteRef icon() const = 0;
    [[nodiscard]] virtual double iconRaise() const { return 10; }
};

// Android only: the service's achievements screen, or a login while there is no service.
class oAchievements : public ServiceButton {
    KIND(oAchievements, GameObject)
public:
    static void declare(engine::Declare<oAchievements>& d);

protected:
    void act() override;
    [[nodiscard]] bool standsOn(engine::OsKind os) const override { return os == engine::OsKind::Android; }
    [[nodiscard]] engine::SpriteRef icon() const override { return sAchievements; }
};

// Every system: the leaderboard's first thousand places and the service's leaderboard screen.
class obj_Leaderboards : public ServiceButton {
    KIND(obj_Leaderboards, GameObject)
public:
    static void declare(engine::Declare<obj_Leaderboards>& d);

protected:
    void act() override;
    [[nodiscard]] engine::SpriteRef icon() const override { return sLeaderboard; }
};

// iOS only: the menu's total to "Leaderboard_1", then the service's screen.
class oLeaderboard : public ServiceButton {
    KIND(oLeaderboard, GameObject)
public:
    static void declare(engine::Declare<oLeaderboard>& d);
    void onServiceReply(const engine::ServiceReply& reply) override;

protected:
    void act() override;
    [[nodiscard]] bool standsOn(engine::OsKind os) const override { return os == engine::OsKind::Ios; }
    [[nodiscard]] engine::SpriteRef icon() const override { return sLeaderboard; }
    [[nodiscard]] double iconRaise() const override { return 0; }
};

void registerGameCenterKinds();

}  // namespace kestrava
