// A phone's services without the phone: the game service, the social network, the browser, the
// store's rating prompt, local notifications and the cross-promotion service as a small script says
// they answer, and a log of everything the game asked of them, in order, one JSON object a line
// ({"frame": 312, "op": "achievement", "id": "Achievement_1", "percent": 100}). With it every rule of
// the phone services can be played and checked headless, on any machine.
//
// The script, one setting a line, `#` starting a comment:
//   login after N            a login asked for is confirmed N frames later (default 1)
//   login never              no login is ever confirmed
//   signed-in                a player is logged in from the start
//   available yes|no|signed-in   whether the service reports itself available (default: once signed in)
//   achievement ID PERCENT   one entry of the player's achievements list (as many lines as entries)
//   social STATUS...         what the social login gives on each read after a login: authorised,
//                            failed, denied or pending; the last one repeats (default authorised)
//   clock SECONDS            the date and time at the first frame, seconds since 1970 (default: now)
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services.h"

namespace headless {

struct ServiceScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ServiceScript {
    std::optional<int> loginAfter = 1;  // none: never confirmed
    bool signedIn = false;
    enum class Availability { Yes, No, SignedIn } available = Availability::SignedIn;
    std::vector<engine::AchievementProgress> achievements;
    std::vector<engine::SocialStatus> social{engine::SocialStatus::Authorised};
    std::optional<std::int64_t> clock;
};

// Throws ServiceScriptError naming the line and what is wrong with it.
ServiceScript parseServiceScript(std::string_view text, const std::string& name = "services");
ServiceScript loadServiceScript(const std::string& file);

class SimulatedServices : public engine::PlatformServices {
public:
    explicit SimulatedServices(ServiceScript script = {});
    // Writes the log to this file as well, a line as each request comes; false when it cannot be made.
    bool logTo(const std::string& file);

    void login() override;
    [[nodiscard]] bool loggedIn() const override { return signedIn_; }
    [[nodiscard]] bool available() const override;
    void postAchievement(std::string_view id, double percent) override;
    void postScore(std::string_view board, double score) override;
    void loadScores(std::string_view board, int firstRank, int lastRank) override;
    void showAchievements() override { record({{"op", "show-achievements"}}); }
    void showLeaderboard() override { record({{"op", "show-leaderboard"}}); }
    void requestAchievements() override;

    void socialPrepare() override { record({{"op", "social-prepare"}}); }
    void socialLogin(std::span<const std::string_view> permissions) override;
    [[nodiscard]] engine::SocialStatus socialStatus() override;
    void socialDialog(std::string_view kind, const engine::DialogFields& fields) override;

    bool openUrl(std::string_view address) override;
    void ratingPrompt(std::string_view message, std::string_view accept, std::string_view decline,
                      std::string_view reviewPage) override;
    [[nodiscard]] std::vector<engine::LocalNotification> pendingNotifications() override { return pending_; }
    void cancelNotification(std::int64_t id) override;
    void scheduleNotification(const engine::LocalNotification& n) override;
    void startCrossPromotion(std::string_view appName, std::string_view appKey) override;
    [[nodiscard]] std::int64_t now() const override;

    std::vector<engine::ServiceReply> takeReplies(long long frame) override;

    // Everything asked so far, in order.
    [[nodiscard]] const std::vector<nlohmann::json>& log() const { return log_; }
    // The player's achievements as the service holds them now.
    [[nodiscard]] const std::vector<engine::AchievementProgress>& achievements() const { return script_.achievements; }

private:
    void record(nlohmann::json entry);

    ServiceScript script_;
    std::int64_t startClock_ = 0;
    long long frame_ = 0;
    bool signedIn_ = false;
    std::optional<long long> loginDue_;  // the frame a login asked for is confirmed
    bool listAsked_ = false;
    std::size_t socialRead_ = 0;
    bool socialAsked_ = false;
    std::vector<engine::LocalNotification> pending_;
    std::int64_t nextNotification_ = 1;
    std::vector<nlohmann::json> log_;
    std::ofstream file_;
};

}  // namespace headless
