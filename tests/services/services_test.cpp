// The phone services as the game uses them, on the simulated phone: the achievements that winning
// chosen levels gives on Android (kept in "Data.ini") and on iOS (from the service's list), the
// game-services controller and the service buttons, the share buttons' feed dialog and tweet page,
// the social screen's links, and the daily reminder. Each case reads what the phone was asked, in
// order, from the simulated phone's log.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/startup.h"
#include "platform/headless/simulated_services.h"
#include "services/game_center.h"
#include "services/share.h"
#include "tests/results/results_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::OsKind;
using headless::SimulatedServices;
using nlohmann::json;

// These cases run the game against a scripted phone and judge it by what it asked for. usePhone
// builds the phone and hands it to the platform, play enters a room and steps the world, and ops,
// entries and flag read back the phone's log and the saved flags. usePhone has to come before play
// or launch. The log belongs to the phone, not to the world, so it goes on growing through further
// launches until usePhone is called again. The parameterised suites derive from this fixture and
// take their expectations from tables of rows.
struct Phone : resultstest::ResultsFixture {
    std::unique_ptr<SimulatedServices> phone;

    // The simulated phone that the next launch plays on, answering as the script says.
    SimulatedServices& usePhone(const std::string& script = "") {
        // The next assignment destroys the earlier phone, and a world still alive would be left
        // with services that no longer exist.
        world.reset();  // a world of an earlier phone goes first
        phone = std::make_unique<SimulatedServices>(headless::parseServiceScript(script));
        // The platform gets a bare pointer while the fixture keeps ownership, so the pointer and
        // the returned reference hold until the next usePhone call or the end of the case.
        platform = phone.get();
        return *phone;
    }
    // Leaves the phone in place, so a second call on the same phone adds to the same log. The two
    // default frames let the room's first requests go out before a case looks at it.
    engine::World& play(const std::string& room, OsKind os, int frames = 2) {
        enter(room, os);
        steps(frames);
        return *world;
    }

    // What the phone was asked, each entry by its "op", in order.
    [[nodiscard]] std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const json& e : phone->log()) out.push_back(e["op"]);
        return out;
    }
    // Returns copies, so the result is a snapshot: a case that steps further has to call it again
    // to see later requests.
    [[nodiscard]] std::vector<json> entries(const std::string& op) const {
        std::vector<json> out;
        std::ranges::copy_if(phone->log(), std::back_inserter(out), [&](const json& e) { return e["op"] == op; });
        return out;
    }

    [[nodiscard]] fs::path flagsFile() const { return saveDir / "Data.ini"; }
    // Reads the file afresh at each call, so it shows what was saved and not what the game holds
    // in memory. The number counts from zero: flag(0) reads ACHIEVEMENT0, the flag that goes with
    // ANDROID_ACHIEVEMENT_1. A file that cannot be opened gives an empty text to parse.
    [[nodiscard]] std::optional<double> flag(int achievement) const {
        std::ifstream in(flagsFile());
        std::stringstream ss;
        ss << in.rdbuf();
        engine::IniDocument doc;
        doc.parse(ss.str());
        return doc.number("ANDROID", "ACHIEVEMENT" + std::to_string(achievement));
    }
};

// ---- the achievements -----------------------------------------------------------------------------

TEST_F(Phone, TheFirstWinOfLevel11OnAndroidPaysAchievementOneOnceAndKeepsItsFlag) {
    usePhone("signed-in\n");
    play("rLevel11", OsKind::Android);
    // With the run's own candies at zero, the total of 100 expected below can come from the award
    // alone.
    g().tempCandies = 0;
    openWinBox();
    ASSERT_EQ(entries("achievement").size(), 1u);
    EXPECT_EQ(entries("achievement")[0]["id"], "ANDROID_ACHIEVEMENT_1");
    EXPECT_EQ(entries("achievement")[0]["percent"], 100);
    EXPECT_EQ(g().totalCandies, 100);
    EXPECT_EQ(saved("totalCandies"), 100);
    EXPECT_EQ(flag(0), 1);
    // An empty optional does not equal 0, so a missing key would fail here: the win has to write a
    // zero for the achievements it did not give.
    for (int other = 1; other < kestrava::kAchievementCount; ++other) EXPECT_EQ(flag(other), 0) << other;

    // Winning it again, in this run or the next, pays nothing: the flag is kept in the file.
    openWinBox();
    play("rLevel11", OsKind::Android);
    openWinBox();
    // The phone was not replaced between the launches, so this single entry stands for all three
    // wins.
    EXPECT_EQ(entries("achievement").size(), 1u);
    EXPECT_EQ(g().totalCandies, 100);
}

// One row for each room and system. The name becomes part of the test's name, so it may hold
// letters and digits but no spaces or dashes.
struct AwardCase {
    const char* name;
    const char* room;
    OsKind os;
    const char* posted;  // "" for none
    double bonus;
};

// Phone already brings in the Test base, so the row comes through WithParamInterface;
// TestWithParam would add a second Test base.
class Award : public Phone, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(Award, WinningTheRoomPostsItsAchievementAndPaysItsBonus) {
    const AwardCase& c = GetParam();
    usePhone("signed-in\n");
    play(c.room, c.os);
    g().tempCandies = 0;
    // The bonus is measured as a difference, so the case does not depend on the total that the
    // launch starts with.
    const double before = g().totalCandies;
    openWinBox();
    steps(2);  // the iOS list comes as a reply in the next frame
    const auto posted = entries("achievement");
    // Looks at the first character, because comparing the pointer itself with a literal would
    // compare addresses and not texts.
    if (*c.posted == '\0') {
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(posted.empty()) << posted.front().dump();
    } else {
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0]["id"], c.posted);
    }
    EXPECT_EQ(g().totalCandies - before, c.bonus);
}

// The same win pays differently by system: rLevel11 gives nothing on iOS, where rLevel13 gives
// Achievement_1 and 100, and rLevel13 in turn gives nothing on Android. rLevel44 pays on neither,
// and the desktop row shows that a room which pays on Android posts nothing there.
INSTANTIATE_TEST_SUITE_P(
    Rooms, Award,
    ::testing::Values(AwardCase{"Level11OnIosGivesNothing", "rLevel11", OsKind::Ios, "", 0},
                      AwardCase{"Level13OnIos", "rLevel13", OsKind::Ios, "Achievement_1", 100},
                      AwardCase{"Level13OnAndroidGivesNothing", "rLevel13", OsKind::Android, "", 0},
                      AwardCase{"Level14OnAndroid", "rLevel14", OsKind::Android, "ANDROID_ACHIEVEMENT_2", 200},
                      AwardCase{"Boss1OnIos", "rBoss1", OsKind::Ios, "Achievement_3", 1000},
                      AwardCase{"Boss5OnAndroid", "rBoss5", OsKind::Android, "ANDROID_ACHIEVEMENT_6", 5000},
                      AwardCase{"Level44OnAndroid", "rLevel44", OsKind::Android, "", 0},
                      AwardCase{"Level44OnIos", "rLevel44", OsKind::Ios, "", 0},
                      AwardCase{"Level11OnTheDesktop", "rLevel11", OsKind::Desktop, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Phone, OnIosTheListDecidesAndAnAchievementAlreadyCompleteIsNotPaidAgain) {
    // The phone's list already holds Achievement_1 at 100 percent, the very one that rLevel13
    // would give on iOS.
    usePhone("signed-in\nachievement Achievement_1 100\n");
    play("rLevel13", OsKind::Ios);
    const double before = g().totalCandies;
    openWinBox();
    steps(2);
    // With the list as the last request, the game did look the achievement up and then asked for
    // nothing more. Without this check the case would also pass if the win had never reached the
    // question.
    EXPECT_EQ(ops().back(), "achievements-list");
    EXPECT_TRUE(entries("achievement").empty());
    EXPECT_EQ(g().totalCandies, before);
    EXPECT_FALSE(fs::exists(flagsFile())) << "iOS keeps no flags";
}

TEST_F(Phone, AnAndroidWinOfflineAndSignedOutLeavesDataIniUntouched) {
    usePhone();
    // Set before play, so that the launch itself already finds no network and the missing login
    // below is the game's own choice.
    online = false;
    play("rLevel11", OsKind::Android);
    auto& box = openWinBox();
    steps(5);
    // Asks for no file at all, which is stricter than a flag of 0: a win that got as far as saving
    // would have created it.
    EXPECT_FALSE(fs::exists(flagsFile()));
    EXPECT_TRUE(entries("login").empty());
    EXPECT_EQ(box.timer[kestrava::oWinBox::kAchievement], 0);
    EXPECT_TRUE(entries("achievement").empty());
}

TEST_F(Phone, AWinBoxLeftBeforeTheServiceCameAwardsNothing) {
    // The login is asked for but its confirmation never comes, so the win box stays waiting until
    // the room is left.
    usePhone("login never\n");
    play("rLevel11", OsKind::Android);
    openWinBox();
    steps(30);
    // One login after thirty frames shows that the request is not repeated while the answer is
    // outstanding.
    EXPECT_EQ(entries("login").size(), 1u);
    world->goTo("rMenu");
    steps(5);
    EXPECT_TRUE(entries("achievement").empty());
    EXPECT_FALSE(fs::exists(flagsFile()));
}

// ---- the controller and the service buttons --------------------------------------------------

TEST_F(Phone, TheMenuLogsInOnceAndTheControllerGoesOnThroughEveryRoom) {
    // The confirmation is due well within the ten frames played below, so it falls inside the
    // first list of requests.
    usePhone("login after 3\n");
    play("rMenu", OsKind::Android, 10);
    EXPECT_EQ(g().achieve_system, 1);
    const std::vector<std::string> first = ops();
    // The whole log is compared, so an extra request or a changed order fails. The score stands
    // before login-confirmed: the menu posts its total without waiting for the login.
    EXPECT_EQ(first, (std::vector<std::string>{"schedule-notification", "login", "social-prepare", "score",
                                               "login-confirmed", "cross-promotion"}));
    world->goTo("rSettings");
    steps(3);
    world->goTo("rMenu");
    steps(5);
    // The controller made by the first menu lives on through rSettings, and coming back must not
    // add a second one, which could log in again.
    EXPECT_EQ(world->count(kestrava::kindRef<kestrava::obj_game_center>()), 1);
    EXPECT_EQ(entries("login").size(), 1u);
    EXPECT_EQ(entries("score").size(), 2u) << "the total is posted each time the menu shows";
}

TEST_F(Phone, OfflineAtMenuStartNothingIsAskedOfTheServices) {
    usePhone();
    online = false;
    play("rMenu", OsKind::Ios, 10);
    // Against the menu with a network, the login, social-prepare and cross-promotion are gone,
    // while the reminder and the score still go out.
    EXPECT_EQ(ops(), (std::vector<std::string>{"schedule-notification", "score"}));
    EXPECT_EQ(g().achieve_system, 0);
}

// The names in present have to follow the order of the list that the test walks, since the vectors
// are compared element by element. asked holds just what the button adds to the log, not what the
// start or the room asked.
struct ButtonCase {
    const char* name;
    OsKind os;
    const char* script;
    std::vector<std::string> present;  // the service buttons of the social screen on this system
    const char* pressed;
    std::vector<std::string> asked;  // what a press asks of the phone
};

class ServiceButtons : public Phone, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ServiceButtons, StandWhereTheirSystemHasThemAndActOnThePress) {
    const ButtonCase& c = GetParam();
    usePhone(c.script);
    online = false;  // no controller's login in the way
    play("rSocial", c.os);
    std::vector<std::string> present;
    // Counts a button as present when there is exactly one of it, so a doubled button is missed
    // from the list and fails the comparison too.
    for (const char* name : {"oAchievements", "obj_Leaderboards", "oLeaderboard"})
        if (world->count(engine::Kinds::registry().find(name)) == 1) present.push_back(name);
    EXPECT_EQ(present, c.present);

    // Marks the end of what the start and the room have asked, so that the loop below gathers the
    // button's requests alone.
    const std::size_t before = phone->log().size();
    engine::Instance* button = world->first(engine::Kinds::registry().find(c.pressed));
    ASSERT_NE(button, nullptr);
    press(*button);
    EXPECT_EQ(button->imageIndex, 1);
    release(*button);
    EXPECT_EQ(button->imageIndex, 0);
    EXPECT_TRUE(audio.isPlaying("sndUIButton"));
    std::vector<std::string> asked;
    // Read after the release as well, so a button that asked a second time on letting go would
    // show an extra entry.
    for (std::size_t i = before; i < phone->log().size(); ++i) asked.push_back(phone->log()[i]["op"]);
    EXPECT_EQ(asked, c.asked);
}

// The two signed-in rows for obj_Leaderboards differ: Android loads and shows the board at once,
// while iOS still asks for a login, so a phone that is signed in is not enough there. The desktop
// has this one button, and its press asks for a login as well.
INSTANTIATE_TEST_SUITE_P(
    Systems, ServiceButtons,
    ::testing::Values(
        ButtonCase{"AndroidAchievementsSignedOut", OsKind::Android, "login never\n", {"oAchievements", "obj_Leaderboards"},
                   "oAchievements", {"login"}},
        ButtonCase{"AndroidAchievementsAvailable", OsKind::Android, "signed-in\n", {"oAchievements", "obj_Leaderboards"},
                   "oAchievements", {"show-achievements"}},
        ButtonCase{"AndroidLeaderboardsAvailable", OsKind::Android, "signed-in\n", {"oAchievements", "obj_Leaderboards"},
                   "obj_Leaderboards", {"load-scores", "show-leaderboard"}},
        ButtonCase{"IosLeaderboardsNotSignedInToTheGame", OsKind::Ios, "signed-in\n", {"obj_Leaderboards", "oLeaderboard"},
                   "obj_Leaderboards", {"login"}},
        ButtonCase{"IosLeaderboardSignedOut", OsKind::Ios, "login never\n", {"obj_Leaderboards", "oLeaderboard"}, "oLeaderboard",
                   {"login"}},
        ButtonCase{"DesktopLeaderboards", OsKind::Desktop, "login never\n", {"obj_Leaderboards"}, "obj_Leaderboards", {"login"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Phone, OnceSignedInTheIosLeaderboardPostsTheMenusTotalToLeaderboard1) {
    usePhone("login after 1\n");
    play("rSocial", OsKind::Ios);
    // Put in by hand, as this case never visits the menu whose total the button posts.
    g().uploaded_score = 4321;
    auto* button = world->first(engine::Kinds::registry().find("oLeaderboard"));
    ASSERT_NE(button, nullptr);
    tap(*button);  // signed out: a login, whose confirmation the button itself takes in
    steps(2);
    EXPECT_EQ(g().achieve_system, 1);
    tap(*button);
    const auto score = entries("score");
    // A single entry after two taps: the first tap only logs in, and the score goes out on the
    // second.
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(score[0]["board"], "Leaderboard_1");
    EXPECT_EQ(score[0]["score"], 4321);
    EXPECT_EQ(ops().back(), "show-achievements");
}

TEST_F(Phone, TheLeaderboardsButtonLoadsTheFirstThousandPlacesOfTheAndroidBoard) {
    usePhone("signed-in\n");
    play("rSocial", OsKind::Android);
    tap(*world->first(engine::Kinds::registry().find("obj_Leaderboards")));
    const auto load = entries("load-scores");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0]["board"], "ANDROID_LEADERBOARD");
    // Places count from 1 and the last one is included, so 1 to 1000 makes a thousand.
    EXPECT_EQ(load[0]["first"], 1);
    EXPECT_EQ(load[0]["last"], 1000);
}

// ---- sharing -----------------------------------------------------------------------------------

struct ShareCase {
    const char* name;
    const char* room;
    // Picks the game-over box in place of the win box, which changes the wording from "completed"
    // to "got crushed in".
    bool defeat;
    // May have a fraction; the texts show it rounded, so 80.6 reads as 81.
    double score;
    const char* description;
    const char* tweet;  // after the endpoint
};

class Share : public Phone, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(Share, BothNetworksSayTheLevelTheChapterAndTheRunsScore) {
    const ShareCase& c = GetParam();
    usePhone("signed-in\n");
    online = false;
    play(c.room, OsKind::Android);
    // Written after the room is entered, since currentLevel has to be that of the room, and before
    // the box opens, so that the share texts find it.
    g().levelScore[static_cast<std::size_t>(g().currentLevel)] = c.score;
    if (c.defeat) openGameOverBox(); else openWinBox();
    steps(1);
    auto* facebook = world->first(kestrava::kindRef<kestrava::obj_share_button_facebook>());
    auto* twitter = world->first(kestrava::kindRef<kestrava::obj_share_button_twitter>());
    ASSERT_TRUE(facebook && twitter);
    tap(*twitter);
    tap(*facebook);
    steps(1);

    const auto opened = entries("open");
    ASSERT_EQ(opened.size(), 1u);
    // The whole address is compared, which covers the escaping too: spaces in the text have to
    // arrive as plus signs.
    EXPECT_EQ(opened[0]["url"], std::string("https://twitter.com") + c.tweet);
    const auto dialog = entries("dialog");
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0]["kind"], "feed");
    EXPECT_EQ(dialog[0]["fields"]["description"], c.description);
    EXPECT_EQ(dialog[0]["fields"]["name"], "Kestrava");
    // Picture, link and caption are checked against the loaded settings, so editing the settings
    // file does not break this case.
    EXPECT_EQ(dialog[0]["fields"]["picture"], g().serviceSettings.feedPicture);
    EXPECT_EQ(dialog[0]["fields"]["link"], g().serviceSettings.feedLink);
    EXPECT_EQ(dialog[0]["fields"]["caption"], g().serviceSettings.feedCaption);
    EXPECT_EQ(entries("social-login")[0]["permissions"], json::array({"publish_actions"}));
}

// The digits of a room give the chapter first and then the level: rLevel23 is Level 3 in Chapter
// 2. A boss room has the chapter alone and says "Boss" for the level. The feed speaks of the best
// score and the tweet of "My score", with the same number.
INSTANTIATE_TEST_SUITE_P(
    Results, Share,
    ::testing::Values(
        ShareCase{"Boss1Won", "rBoss1", false, 1234, "I just completed Level Boss in Chapter 1. Best score: 1234",
                  "/intent/tweet?text=I+just+completed+Level+Boss+in+Chapter+1.+My+score:+1234.&hashtags=Kestrava"},
        ShareCase{"Level44Won", "rLevel44", false, 57, "I just completed Level 4 in Chapter 4. Best score: 57",
                  "/intent/tweet?text=I+just+completed+Level+4+in+Chapter+4.+My+score:+57.&hashtags=Kestrava"},
        ShareCase{"Level23Lost", "rLevel23", true, 80.6, "I got crushed in Level 3 in Chapter 2. Best score: 81",
                  "/intent/tweet?text=I+got+crushed+in+Level+3+in+Chapter+2.+My+score:+81.&hashtags=Kestrava"}),
    [](const auto& info) { return std::string(info.param.name); });

// social lists the statuses the phone reports one after another, and status is the one the button
// should be left with.
struct SocialCase {
    const char* name;
    const char* social;
    std::vector<std::string> asked;  // after the press
    std::string status;
};

class FeedLogin : public Phone, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(FeedLogin, TheDialogOpensOnlyOnceTheLoginIsAuthorised) {
    const SocialCase& c = GetParam();
    usePhone(std::string("social ") + c.social + "\n");
    online = false;
    play("rLevel11", OsKind::Android);
    openWinBox();
    steps(1);
    auto* facebook = world->first<kestrava::obj_share_button_facebook>();
    ASSERT_NE(facebook, nullptr);
    // Pressed and not released, so the checks below hold for the press alone.
    press(*facebook);
    EXPECT_EQ(facebook->level, "1");
    EXPECT_EQ(facebook->chapter, "1");
    // Long enough for the longest row, in which two failures come before the authorisation.
    steps(6);
    EXPECT_EQ(ops(), c.asked);
    // Zero at the end of every row, denial included, so no outcome leaves the button still busy.
    EXPECT_EQ(facebook->can_fb, 0);
    EXPECT_EQ(facebook->fb_status, c.status);
}

// Pending waits without asking again, while each failure asks once more: "failed failed
// authorised" gives three social-login entries and then one dialog. A denial stops after its
// single login and opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FeedLogin,
    ::testing::Values(SocialCase{"Authorised", "authorised", {"schedule-notification", "social-login", "dialog"}, "AUTHORISED"},
                      SocialCase{"PendingThenAuthorised", "pending pending authorised",
                                 {"schedule-notification", "social-login", "dialog"}, "AUTHORISED"},
                      SocialCase{"FailedIsAskedAgain", "failed failed authorised",
                                 {"schedule-notification", "social-login", "social-login", "social-login", "dialog"},
                                 "AUTHORISED"},
                      SocialCase{"DeniedEndsQuietly", "pending denied", {"schedule-notification", "social-login"}, "DENIED"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the links, the rating and the reminder ----------------------------------------------------------

TEST_F(Phone, EachLinkOfTheSocialScreenOpensItsAddressOnThePress) {
    usePhone();
    play("rSocial", OsKind::Android);
    const kestrava::ServiceSettings& s = g().serviceSettings;
    const std::pair<const char*, std::string> links[] = {
        {"oFacebook", s.facebookPage},     {"oTwitter", s.twitterPage},       {"oYoutube", s.youtubeChannel},
        {"oGooglePlus", s.googlePlusPage}, {"oPinterest", s.pinterestBoard}, {"oMail", s.contactPage}};
    for (const auto& [name, address] : links) {
        auto* link = world->first(engine::Kinds::registry().find(name));
        ASSERT_NE(link, nullptr) << name;
        press(*link);
        // Stops the case here if nothing was opened, because back() on an empty list is undefined.
        ASSERT_FALSE(entries("open").empty());
        EXPECT_EQ(entries("open").back()["url"], address) << name;
        EXPECT_TRUE(audio.isPlaying("sndUIButton"));
        release(*link);
    }
    // Counted after the releases: six links and six addresses, so letting go opens nothing more.
    EXPECT_EQ(entries("open").size(), 6u);
}

// The first win box of a run sets `rated`; only iOS shows the store's prompt, with its words.
TEST_F(Phone, TheRatingPromptComesOnceTheWinBoxArrivesOnIosOnly) {
    for (const OsKind os : {OsKind::Android, OsKind::Ios}) {
        // A new phone for each system starts an empty log, so the second turn does not count the
        // first one's entries.
        usePhone();
        play("rLevel11", os);
        g().viewMovement = 0;
        auto& box = openWinBox();
        // The limit makes a box that never arrives fail the case instead of stepping forever.
        ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
        EXPECT_EQ(g().rated, 1);
        const auto rating = entries("rating");
        if (os == OsKind::Android) {
            EXPECT_TRUE(rating.empty());
            continue;
        }
        ASSERT_EQ(rating.size(), 1u);
        EXPECT_EQ(rating[0]["message"], "Thanks for playing the game! Why not leave a rating?");
        EXPECT_EQ(rating[0]["accept"], "Okay!");
        EXPECT_EQ(rating[0]["decline"], "Not Today!");
        EXPECT_EQ(rating[0]["page"], g().serviceSettings.reviewPage);
    }
}

TEST_F(Phone, TwoStartsLeaveOneReminderDueADayAfterTheLastAndThePlayersOwnAlone) {
    auto& p = usePhone("clock 1800000000\n");
    engine::LocalNotification own;
    own.tag = "alarm";
    own.title = "not the game's";
    // Scheduled before the launches, so it stands first in the pending list and is there for a
    // careless cancel to remove.
    p.scheduleNotification(own);
    for (int start = 0; start < 2; ++start) {
        launch("", OsKind::Ios);
        steps(2);
    }
    const auto pending = p.pendingNotifications();
    // Two starts without a cancel would leave three: the alarm and two reminders.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].tag, "alarm");
    const engine::LocalNotification& reminder = pending[1];
    EXPECT_EQ(reminder.tag, "undefined");
    EXPECT_EQ(reminder.title, "Kestrava");
    // A day is 86400 seconds, so a clock at 1800000000 makes the reminder due at 1800086400.
    EXPECT_EQ(reminder.due, p.now() + 24 * 60 * 60);
    EXPECT_NE(std::ranges::find(kestrava::kReminderMessages, reminder.message), kestrava::kReminderMessages.end());
    // Two starts but one cancel: the first start finds no reminder of the game's to take back, and
    // the alarm does not count as one.
    EXPECT_EQ(entries("cancel-notification").size(), 1u);
}

TEST_F(Phone, TheRemindersMessageIsChosenAmongAllFive) {
    auto& p = usePhone();
    std::set<std::string> seen;
    // The seeds are fixed, so the outcome is the same on each run. With five equally likely
    // messages, sixty draws would miss a given one about once in 650000 tries.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        launch("", OsKind::Android, 480, 720, seed);
        seen.insert(p.pendingNotifications().back().message);
    }
    EXPECT_EQ(seen.size(), kestrava::kReminderMessages.size());
}

TEST_F(Phone, TheDesktopSchedulesNoReminder) {
    usePhone();
    launch("", OsKind::Desktop);
    // The log has to be empty altogether, so this also covers any other request that the start
    // might make on the desktop.
    steps(2);
    EXPECT_TRUE(phone->log().empty());
}

}  // namespace
