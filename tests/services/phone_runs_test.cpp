// The platform services end to end through the command line, as a player meets them: on the
// simulated phone, from the start through the main menu into a level that the bot flies to the win
// box, both share buttons pressed and back to the menu, the log of what the phone was asked read in
// order; on the desktop, the social screen's links handed to the desktop's opener.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// START on the main menu, chapter 1's PLAY, then a button of the level list.
std::string tapsInto(int levelButtonX) {
    return "420 press 240 412\n424 release 240 412\n"
           "520 press 240 312\n524 release 240 312\n"
           "620 press " + std::to_string(levelButtonX) + " 248\n624 release " + std::to_string(levelButtonX) + " 248\n";
}
// Once the win box is at rest: the tweet button, then the feed button, then the level list and its
// back button, to the main menu.
std::string tapsAfterTheWin(long long at) {
    std::string out;
    for (const auto& [dx, x, y] : {std::tuple{0, 425, 526}, {100, 425, 161}, {200, 170, 436}, {300, 45, 665}}) {
        const std::string where = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        out += std::to_string(at + dx) + " press" + where + std::to_string(at + dx + 4) + " release" + where;
    }
    return out;
}

class PhoneRun : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kestrava-phone-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir / "save"); }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the script with the bot; the phone's log, one entry a line.
    std::vector<json> play(const std::string& os, const std::string& taps, long long frames, const std::string& extra = "") {
        std::ofstream(dir / "taps.txt") << taps;
        const fs::path log = dir / "phone.jsonl", dump = dir / "dump.json";
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --autoplay --seed 3 --os " + os + " --frames " +
                                std::to_string(frames) + " --input " + (dir / "taps.txt").string() + " --save-dir " +
                                (dir / "save").string() + " --services-log " + log.string() + " --dump " +
                                dump.string() + " " + extra + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        finalRoom = json::parse(slurp(dump), nullptr, false).value("room", "");
        std::vector<json> out;
        std::istringstream in(slurp(log));
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    // The place in the log of the first entry after `from` that matches, or -1.
    static long find(const std::vector<json>& log, const json& like, long from = 0) {
        for (long i = from; i < static_cast<long>(log.size()); ++i) {
            bool all = true;
            for (const auto& [k, v] : like.items()) all = all && log[static_cast<std::size_t>(i)].value(k, json()) == v;
            if (all) return i;
        }
        return -1;
    }
    static std::string text(const std::vector<json>& log) {
        std::string out;
        for (const json& e : log) out += e.dump() + "\n";
        return out;
    }

    std::string finalRoom;
};

TEST_F(PhoneRun, AndroidThroughLevel11LogsInAwardsPostsAndShares) {
    const auto log = play("android", tapsInto(110) + tapsAfterTheWin(2700), 3100);
    const long login = find(log, {{"op", "login"}});
    const long confirmed = find(log, {{"op", "login-confirmed"}}, login);
    const long award = find(log, {{"op", "achievement"}, {"id", "ANDROID_ACHIEVEMENT_1"}, {"percent", 100}}, confirmed);
    const long tweet = find(log, {{"op", "open"}}, award);
    const long feed = find(log, {{"op", "dialog"}, {"kind", "feed"}}, tweet);
    ASSERT_TRUE(login >= 0 && confirmed > login && award > confirmed && tweet > award && feed > tweet) << text(log);
    EXPECT_EQ(log[static_cast<std::size_t>(tweet)]["url"].get<std::string>().substr(0, 63),
              "https://twitter.com/intent/tweet?text=I+just+completed+Level+1+");
    const std::string description = log[static_cast<std::size_t>(feed)]["fields"]["description"];
    EXPECT_EQ(description.substr(0, 51), "I just completed Level 1 in Chapter 1. Best score: ");

    // Back on the menu the new total goes to the leaderboard: the level's best score.
    const long post = find(log, {{"op", "score"}, {"board", "ANDROID_LEADERBOARD"}}, feed);
    ASSERT_GT(post, feed) << text(log);
    EXPECT_EQ(finalRoom, "rMenu");
    const std::string score = description.substr(51);
    EXPECT_EQ(log[static_cast<std::size_t>(post)]["score"], std::stod(score));

    const std::string flags = slurp(dir / "save" / "Data.ini");
    EXPECT_NE(flags.find("ACHIEVEMENT0=1"), std::string::npos) << flags;
    EXPECT_NE(slurp(dir / "save" / "save.ini").find("totalCandies=1"), std::string::npos) << "100 and more";
    EXPECT_EQ(find(log, {{"op", "rating"}}), -1) << "Android shows no rating prompt";
}

TEST_F(PhoneRun, IosThroughLevel13LogsInAwardsRatesPostsAndShares) {
    std::ofstream(dir / "save" / "save.ini") << "[default]\nlevelUnlocked=3\n";
    const auto log = play("ios", tapsInto(370) + tapsAfterTheWin(11000), 11400);
    const long login = find(log, {{"op", "login"}});
    const long confirmed = find(log, {{"op", "login-confirmed"}}, login);
    const long award = find(log, {{"op", "achievement"}, {"id", "Achievement_1"}, {"percent", 100}}, confirmed);
    const long rating = find(log, {{"op", "rating"}}, award);
    const long tweet = find(log, {{"op", "open"}}, rating);
    const long feed = find(log, {{"op", "dialog"}, {"kind", "feed"}}, tweet);
    const long post = find(log, {{"op", "score"}}, feed);
    ASSERT_TRUE(login >= 0 && confirmed > login && award > confirmed && rating > award && tweet > rating &&
                feed > tweet && post > feed)
        << text(log);
    EXPECT_NE(log[static_cast<std::size_t>(tweet)]["url"].get<std::string>().find("Level+3+in+Chapter+1."),
              std::string::npos);
    EXPECT_EQ(find(log, {{"op", "achievement"}}, award + 1), -1) << "one achievement, once";
    EXPECT_FALSE(fs::exists(dir / "save" / "Data.ini"));
    EXPECT_EQ(finalRoom, "rMenu");
}

// The social screen on the desktop, with a stand-in for the desktop's opener on the PATH that
// writes down the arguments it is given.
class DesktopLinks : public PhoneRun {
protected:
    void SetUp() override {
        PhoneRun::SetUp();
        fs::create_directories(dir / "bin");
        std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> " << (dir / "opened.txt").string() << "\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    }

    // A tap on each link in turn, on the desktop; what reached the opener, and what the game said.
    std::vector<std::string> tapLinks(const std::string& environment, std::string& err, std::size_t expected = 6) {
        std::string taps;
        long long frame = 10;
        for (const int y : {228, 343})
            for (const int x : {125, 240, 355}) {
                const std::string where = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                taps += std::to_string(frame) + " press" + where + std::to_string(frame + 2) + " release" + where;
                frame += 10;
            }
        std::ofstream(dir / "taps.txt") << taps;
        const std::string cmd = environment + " PATH=" + (dir / "bin").string() + ":$PATH " + std::string(KESTRAVA_EXE) +
                                " --headless --room rSocial --frames 80 --input " + (dir / "taps.txt").string() +
                                " --save-dir " + (dir / "save").string() + " 2>" + (dir / "err.txt").string();
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        err = slurp(dir / "err.txt");
        return opened(expected);
    }
    // The opener runs beside the game, which does not wait for it: its lines, once all have come.
    std::vector<std::string> opened(std::size_t expected = 6) {
        std::vector<std::string> lines;
        for (int wait = 0; wait < 100; ++wait) {
            lines.clear();
            std::istringstream in(slurp(dir / "opened.txt"));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ranges::sort(lines);
        return lines;
    }
};

TEST_F(DesktopLinks, EachLinkGoesToTheDesktopsOpenerAsOneArgument) {
    std::string err;
    const auto lines = tapLinks("", err);
    const json settings = json::parse(slurp(std::string(KESTRAVA_SOURCE_DIR) + "/data/services.json"));
    std::vector<std::string> expected;
    for (const char* key : {"facebookPage", "twitterPage", "youtubeChannel", "googlePlusPage", "pinterestBoard", "contactPage"})
        expected.push_back("1|" + settings[key].get<std::string>());
    std::ranges::sort(expected);
    EXPECT_EQ(lines, expected) << err;
}

TEST_F(DesktopLinks, AnAddressThatIsNotHttpOrHttpsIsRefusedAndSaid) {
    // A root of the game's own beside the source, whose settings name a file, a script and a
    // text with a command in it.
    const fs::path root = dir / "root";
    fs::create_directories(root / "data");
    fs::create_directory_symlink(fs::path(KESTRAVA_SOURCE_DIR) / "assets", root / "assets");
    for (const char* f : {"rooms", "paths.json", "schedules.json"})
        fs::create_symlink(fs::path(KESTRAVA_SOURCE_DIR) / "data" / f, root / "data" / f);
    json settings = json::parse(slurp(std::string(KESTRAVA_SOURCE_DIR) + "/data/services.json"));
    settings["facebookPage"] = "file:///etc/passwd";
    settings["twitterPage"] = "javascript:alert(1)";
    const std::string command = "https://example.com/$(touch${IFS}" + (dir / "ran").string() + ")";
    settings["youtubeChannel"] = command;
    settings["googlePlusPage"] = "";
    std::ofstream(root / "data" / "services.json") << settings.dump();

    std::string err;
    const auto kept = tapLinks("KESTRAVA_ROOT=" + root.string(), err, 3);
    EXPECT_EQ(kept.size(), 3u) << err;
    EXPECT_NE(std::ranges::find(kept, "1|" + command), kept.end())
        << "handed over whole, as one argument";
    EXPECT_FALSE(fs::exists(dir / "ran")) << "nothing of an address runs as a command";
    EXPECT_NE(err.find("refused to open \"file:///etc/passwd\""), std::string::npos) << err;
    EXPECT_NE(err.find("refused to open \"javascript:alert(1)\""), std::string::npos) << err;
    EXPECT_NE(err.find("refused to open \"\""), std::string::npos) << err;
}

}  // namespace
