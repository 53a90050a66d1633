#include "services/game_center.h"

#include <array>

#include "core/links.h"
#include "core/save.h"

namespace kestrava {

namespace {

bool isPhone(engine::OsKind os) { return os == engine::OsKind::Android || os == engine::OsKind::Ios; }

// The rooms whose win gives each achievement, on Android and on iOS, and its candy bonus.
struct AchievementRow {
    std::string_view android, ios;
    int bonus;
};
constexpr std::array<AchievementRow, kAchievementCount> kAchievements{{
    /* android      ios          bonus */
    {"rLevel11", "rLevel13", 100},
    {"rLevel14", "rLevel14", 200},
    {"rBoss1", "rBoss1", 1000},
    {"rBoss2", "rBoss2", 2000},
    {"rBoss3", "rBoss3", 3000},
    {"rBoss5", "rBoss5", 5000},
}};

constexpr double kComplete = 100;  // an achievement is always posted as fully done

// The bonus goes into the balance and the balance into the save file at once, after the win box's
// own write of the run's candies.
void payBonus(engine::World& w, int achievement) {
    g(w).totalCandies += achievementBonus(achievement);
    saveTotalCandies(w);
}

// Android: the flags read from "Data.ini", the room's achievement posted and paid if its flag is
// still 0, and all six flags written back, awarded or not.
void awardOnAndroid(engine::World& w) {
    engine::Storage& st = w.storage();
    std::array<double, kAchievementCount> flags{};
    st.open(kFlagsFile);
    for (int i = 0; i < kAchievementCount; ++i)
        flags[static_cast<std::size_t>(i)] = st.read(kFlagsSection, achievementFlagKey(i), 0);
    st.close();

    const int a = achievementForRoom(engine::OsKind::Android, w.roomName());
    if (a >= 0 && flags[static_cast<std::size_t>(a)] == 0) {
        w.platform().postAchievement(g(w).serviceSettings.androidAchievements[static_cast<std::size_t>(a)], kComplete);
        payBonus(w, a);
        flags[static_cast<std::size_t>(a)] = 1;
    }
    st.open(kFlagsFile);
    for (int i = 0; i < kAchievementCount; ++i)
        st.write(kFlagsSection, achievementFlagKey(i), flags[static_cast<std::size_t>(i)] != 0 ? 1 : 0);
    st.close();
}

}  // namespace

int achievementForRoom(engine::OsKind os, std::string_view room) {
    if (!isPhone(os)) return -1;
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementRow& row = kAchievements[static_cast<std::size_t>(i)];
        if ((os == engine::OsKind::Android ? row.android : row.ios) == room) return i;
    }
    return -1;
}

int achievementBonus(int achievement) {
    return achievement >= 0 && achievement < kAchievementCount ? kAchievements[static_cast<std::size_t>(achievement)].bonus
                                                               : 0;
}

std::string iosAchievementId(int achievement) { return "Achievement_" + std::to_string(achievement + 1); }

std::string achievementFlagKey(int achievement) { return "ACHIEVEMENT" + std::to_string(achievement); }

// ---- the win box's part ----------------------------------------------------------------------------

void achievementCheck(engine::Instance& winBox) {
    engine::World& w = winBox.world();
    // A practice's win earns nothing.
    if (countsForNothing(g(w))) return;
    engine::PlatformServices& phone = w.platform();
    switch (w.device().os()) {
        case engine::OsKind::Ios:
            // The list says what is still to give; the service answers when it has it.
            phone.requestAchievements();
            return;
        case engine::OsKind::Android:
            if (g(w).achieve_system == 1 || phone.loggedIn()) {
                awardOnAndroid(w);
            } else if (w.device().online()) {
                phone.login();
                winBox.timer[kWinBoxAchievementTimer] = 1;
            }
            // Offline and signed out: the achievement waits for a later win of the level.
            return;
        default: return;
    }
}

void achievementRetry(engine::Instance& winBox) {
    if (winBox.world().platform().available())
        awardOnAndroid(winBox.world());
    else
        winBox.timer[kWinBoxAchievementTimer] = 1;
}

void achievementListArrived(engine::Instance& winBox, const std::vector<engine::AchievementProgress>& list) {
    engine::World& w = winBox.world();
    if (w.device().os() != engine::OsKind::Ios) return;
    const int a = achievementForRoom(engine::OsKind::Ios, w.roomName());
    if (a < 0 || !w.platform().available()) return;
    const std::string id = iosAchievementId(a);
    for (const engine::AchievementProgress& entry : list)
        if (entry.id == id && entry.percent == kComplete) return;
    w.platform().postAchievement(id, kComplete);
    payBonus(w, a);
}

// ---- the controller ------------------------------------------------------------------------------

void obj_game_center::onCreate() {
    persistent = true;
    visible = false;
    if (!world().device().online()) return;
    if (isPhone(world().device().os())) world().platform().login();
    world().platform().socialPrepare();
    timer[kCrossPromotion] = 3;
}

void obj_game_center::onTimer(int n) {
    if (n == kCrossPromotion) world().platform().startCrossPromotion(kAppName, g().serviceSettings.crossPromotionKey);
}

void obj_game_center::onServiceReply(const engine::ServiceReply& reply) {
    if (reply.kind == engine::ServiceReply::Kind::LoginConfirmed && isPhone(world().device().os())) g().achieve_system = 1;
}

// ---- the buttons ---------------------------------------------------------------------------------

void ServiceButton::onCreate() {
    // A button of one system's service takes itself away on every other.
    if (!standsOn(world().device().os())) {
        destroy();
        return;
    }
    imageSpeed = 0;
    imageIndex = 0;
}

void ServiceButton::onPress() {
    imageIndex = 1;
    act();
}

void ServiceButton::onRelease() {
    imageIndex = 0;
    audio().play(sndUIButton);
}

void ServiceButton::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (const auto s = spriteOf(icon()); s != engine::kNoSprite) d.sprite(s, 0, x, y - iconRaise());
}

void oAchievements::declare(engine::Declare<oAchievements>& d) { d.sprite(sServiceButton); }

void oAchievements::act() {
    engine::PlatformServices& phone = world().platform();
    if (g().achieve_system == 1 || phone.available())
        phone.showAchievements();
    else
        phone.login();
}

void obj_Leaderboards::declare(engine::Declare<obj_Leaderboards>& d) { d.sprite(sServiceButton); }

void obj_Leaderboards::act() {
    engine::PlatformServices& phone = world().platform();
    const bool android = world().device().os() == engine::OsKind::Android;
    if (g().achieve_system == 1 || (android && phone.available())) {
        constexpr int kFirstPlace = 1, kLastPlace = 1000;
        phone.loadScores(g().serviceSettings.androidLeaderboard, kFirstPlace, kLastPlace);
        phone.showLeaderboard();
    } else {
        phone.login();
    }
}

void oLeaderboard::declare(engine::Declare<oLeaderboard>& d) { d.sprite(sServiceButton); }

void oLeaderboard::act() {
    engine::PlatformServices& phone = world().platform();
    if (g().achieve_system == 1) {
        phone.postScore(kIosLeaderboard, g().uploaded_score);
        // The service's screen opens on the achievements, as it always has on iOS.
        phone.showAchievements();
    } else {
        phone.login();
    }
}

void oLeaderboard::onServiceReply(const engine::ServiceReply& reply) {
    if (reply.kind == engine::ServiceReply::Kind::LoginConfirmed && world().device().os() == engine::OsKind::Ios &&
        g().achieve_system == 0)
        g().achieve_system = 1;
}

void registerGameCenterKinds() {
    engine::kindOf<obj_game_center>();
    engine::kindOf<oAchievements>();
    engine::kindOf<obj_Leaderboards>();
    engine::kindOf<oLeaderboard>();
}

KESTRAVA_BIND_KIND(obj_game_center)

}  // namespace kestrava
