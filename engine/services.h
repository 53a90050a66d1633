// What a platform offers beyond drawing, sound, input and storage: a phone's game service (login,
// achievements, leaderboards), a social network's login and dialogs, opening a web address, the
// store's rating prompt, local notifications and a cross-promotion service. One interface, with a
// quiet default for every operation, so that a platform without a service simply reports it as not
// there; a front end gives the world the back end that its platform has.
//
// The service's answers that come later (a login confirmed, the player's achievements) are replies:
// the world takes them once a frame and hands each one to every active instance, inside the frame
// loop, so nothing of the game runs on another thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One achievement as the game service reports it: its identifier and its completion in percent.
struct AchievementProgress {
    std::string id;
    double percent = 0;
};

struct ServiceReply {
    enum class Kind { LoginConfirmed, Achievements };
    Kind kind = Kind::LoginConfirmed;
    std::string player;                             // the confirmed player's name
    std::vector<AchievementProgress> achievements;  // the player's achievements list
};

// What the social network's login has come to.
enum class SocialStatus { Pending, Authorised, Failed, Denied };

// A local notification, pending or to be scheduled. `due` is in seconds since 1970 (UTC).
struct LocalNotification {
    std::int64_t id = 0;  // the platform's own number of a pending one
    std::string tag;      // the data tag the game gave it
    std::string title, message;
    std::int64_t due = 0;
};

using DialogFields = std::vector<std::pair<std::string, std::string>>;

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // ---- the game service -------------------------------------------------------------------------
    virtual void login() {}
    [[nodiscard]] virtual bool loggedIn() const { return false; }
    [[nodiscard]] virtual bool available() const { return false; }
    virtual void postAchievement(std::string_view /*id*/, double /*percent*/) {}
    virtual void postScore(std::string_view /*board*/, double /*score*/) {}
    virtual void loadScores(std::string_view /*board*/, int /*firstRank*/, int /*lastRank*/) {}
    virtual void showAchievements() {}
    virtual void showLeaderboard() {}
    // Asks for the player's achievements list, which comes back as a reply.
    virtual void requestAchievements() {}

    // ---- the social network -----------------------------------------------------------------------
    virtual void socialPrepare() {}
    virtual void socialLogin(std::span<const std::string_view> /*permissions*/) {}
    // Without a social network the login is refused, and whatever waits for it ends quietly.
    [[nodiscard]] virtual SocialStatus socialStatus() { return SocialStatus::Denied; }
    virtual void socialDialog(std::string_view /*kind*/, const DialogFields& /*fields*/) {}

    // ---- the rest ---------------------------------------------------------------------------------
    // Opens a web address in the platform's browser; false when it is refused or cannot be opened.
    virtual bool openUrl(std::string_view /*address*/) { return false; }
    virtual void ratingPrompt(std::string_view /*message*/, std::string_view /*accept*/, std::string_view /*decline*/,
                              std::string_view /*reviewPage*/) {}
    [[nodiscard]] virtual std::vector<LocalNotification> pendingNotifications() { return {}; }
    virtual void cancelNotification(std::int64_t /*id*/) {}
    virtual void scheduleNotification(const LocalNotification& /*n*/) {}
    virtual void startCrossPromotion(std::string_view /*appName*/, std::string_view /*appKey*/) {}
    // The date and time now, in seconds since 1970 (UTC).
    [[nodiscard]] virtual std::int64_t now() const;

    // ---- the replies ------------------------------------------------------------------------------
    // The replies that have arrived by this frame, each given once. The frame is also the back end's
    // clock for what it does in between.
    virtual std::vector<ServiceReply> takeReplies(long long /*frame*/) { return {}; }
};

// Only http and https addresses leave the game for a browser; anything else (a file, a program's
// own scheme, a text with no scheme) is refused.
[[nodiscard]] bool isWebAddress(std::string_view address);

}  // namespace engine
