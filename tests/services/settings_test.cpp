// The services' settings file and the simulated phone's script: what they read, and the message
// that names the file, the line or the key when something in them is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/service_settings.h"
#include "platform/headless/simulated_services.h"
#include "tests/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the two readers of text that the services depend on, loadServiceSettings and
// parseServiceScript, first with good input and then with bad. The good cases compare the values
// read. The bad ones feed a table of broken texts through a parameterised test, which expects an
// exception and searches its message for the place and the cause. The readers share no state, so
// the cases can run in any order.
TEST(ServiceSettings, TheGamesFileGivesEverySettingAValue) {
    const auto s = kestrava::loadServiceSettings(std::string(KESTRAVA_SOURCE_DIR) + "/data/services.json");
    for (const std::string& id : s.androidAchievements) EXPECT_FALSE(id.empty());
    // Pointers keep the list free of copies. A new text setting has to be added here by hand, or
    // its emptiness goes unnoticed.
    for (const std::string* v : {&s.androidLeaderboard, &s.feedPicture, &s.feedLink, &s.feedCaption, &s.twitterEndpoint,
                                 &s.facebookPage, &s.twitterPage, &s.youtubeChannel, &s.googlePlusPage, &s.pinterestBoard,
                                 &s.contactPage, &s.reviewPage, &s.crossPromotionKey})
        EXPECT_FALSE(v->empty());
}

// says is a fragment that the message must contain, not the whole of it, so the wording around it
// may change.
struct BadSettings {
    const char* text;
    const char* says;
};

class ServiceSettingsError : public ::testing::TestWithParam<BadSettings> {};

TEST_P(ServiceSettingsError, NamesTheFileAndWhatIsWrong) {
    const fs::path file = gametest::scratchFolder("kestrava-settings") / "services.json";
    // The stream is a temporary, closed at the end of this statement, so the loader finds the
    // whole text on disk.
    std::ofstream(file) << GetParam().text;
    try {
        kestrava::loadServiceSettings(file.string());
        FAIL() << "read without complaint";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
    fs::remove_all(file.parent_path());
}

// A misspelt key, a value of the wrong type, a list of the wrong length, a top level that is no
// object, and a text cut off in the middle.
INSTANTIATE_TEST_SUITE_P(Files, ServiceSettingsError,
                         ::testing::Values(BadSettings{"{\"facebokPage\": \"https://example.com\"}", "facebokPage"},
                                           BadSettings{"{\"reviewPage\": 7}", "reviewPage\" must be a text"},
                                           BadSettings{"{\"androidAchievements\": [\"a\", \"b\"]}", "list of 6"},
                                           BadSettings{"[1, 2]", "must be an object"},
                                           BadSettings{"{\"reviewPage\": ", "not JSON"}));

TEST(ServiceSettings, AFileThatIsNotThereIsSaidToBe) {
    // Only the type of the exception is checked here, not its message.
    EXPECT_THROW(kestrava::loadServiceSettings("/nonexistent/services.json"), std::runtime_error);
}

TEST(ServiceScript, ReadsEverySetting) {
    const auto s = headless::parseServiceScript(
        "# a phone\nlogin after 30\nsigned-in\navailable no\nachievement Achievement_2 50\n"
        "social pending failed authorised  # then authorised\nclock 1800000000\n");
    EXPECT_EQ(s.loginAfter, 30);
    EXPECT_TRUE(s.signedIn);
    EXPECT_EQ(s.available, headless::ServiceScript::Availability::No);
    ASSERT_EQ(s.achievements.size(), 1u);
    EXPECT_EQ(s.achievements[0].id, "Achievement_2");
    EXPECT_EQ(s.achievements[0].percent, 50);
    // The statuses keep the order in which they are written, and the comment after them on the
    // same line is not read as a status.
    EXPECT_EQ(s.social, (std::vector<engine::SocialStatus>{engine::SocialStatus::Pending, engine::SocialStatus::Failed,
                                                           engine::SocialStatus::Authorised}));
    EXPECT_EQ(s.clock, 1800000000);
    EXPECT_FALSE(headless::parseServiceScript("login never\n").loginAfter);
}

// Shares its name with the exception, so the catch below has to say headless::, or it would mean
// this fixture.
class ServiceScriptError : public ::testing::TestWithParam<const char*> {};

TEST_P(ServiceScriptError, NamesTheLine) {
    try {
        headless::parseServiceScript(std::string("signed-in\n") + GetParam() + "\n", "phone.txt");
        FAIL() << "read without complaint";
    } catch (const headless::ServiceScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("phone.txt:2:"), std::string::npos) << e.what();
    }
}

// The rows cover a value that is no number, a negative delay, a percentage just past 100, missing
// values and unknown words.
INSTANTIATE_TEST_SUITE_P(Lines, ServiceScriptError,
                         ::testing::Values("login soon", "login after -3", "available maybe", "achievement A 101",
                                           "achievement A", "social granted", "social", "clock yesterday", "wifi on"));

}  // namespace
