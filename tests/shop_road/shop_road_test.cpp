// The shop's road as a player takes it, with the mouse only, through the real game: the first run
// starts the game on a save of 1990 candies, flies level 1-1 for the candies that are missing, buys
// ship 2 and a level of the shuriken, chooses the shuriken and the rockets, and starts level 1-2;
// the second run starts the game again on the same save folder and finds all of it kept, in the
// shop and in level 1-2. Both runs are input scripts of touches (tests/shop_road/*.input); the first
// was recorded from run1.driver.input with the bot flying the level, and is recorded again with
// KESTRAVA_RECORD_SHOP_ROAD=1 (scripts/record-replays.sh) when play changes on purpose.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoad = fs::path(KESTRAVA_SOURCE_DIR) / "tests" / "shop_road";
constexpr int kFirstSeed = 4242, kSecondSeed = 77;
constexpr int kFirstFrames = 3900, kSecondFrames = 760;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The save file's keys and values.
std::map<std::string, double> keys(const fs::path& ini) {
    std::map<std::string, double> out;
    std::istringstream in(slurp(ini));
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos && line[0] != '#')
            out[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
    return out;
}

struct ShopRoad : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kestrava-shop-road-" + std::to_string(::getpid()));
    ShopRoad() {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        fs::copy_file(kRoad / "start.ini", dir / "save" / "save.ini");
    }
    ~ShopRoad() override { fs::remove_all(dir); }

    nlohmann::json run(const fs::path& input, int seed, int frames, const std::string& extra = "") {
        const fs::path dump = dir / "dump.json";
        const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --seed " + std::to_string(seed) + " --frames " +
                                std::to_string(frames) + " --save-dir " + (dir / "save").string() + " --input " +
                                input.string() + " --dump " + dump.string() + " " + extra + " >/dev/null 2>" +
                                (dir / "err.txt").string();
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd << "\n" << slurp(dir / "err.txt");
        return nlohmann::json::parse(slurp(dump));
    }

    // What level 1-2 shows at the end of a run: the chosen ship and the two chosen powers.
    static void expectTheLoadoutFlies(const nlohmann::json& dump, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(dump.at("room"), "rLevel12");
        std::map<std::string, std::string> pictures;
        for (const auto& i : dump.at("instances"))
            if (i.at("sprite").is_string()) pictures[i.at("object")] = i.at("sprite");
        EXPECT_EQ(pictures["oPlayer"], "sPlayer2");
        EXPECT_EQ(pictures["oPower"], "sPower2Icon");        // the right button: the shuriken
        EXPECT_EQ(pictures["oPowerChange"], "sPower3Icon");  // the left: the rockets
        const auto& g = dump.at("globals");
        EXPECT_EQ(g.at("power2"), 1.0) << "the shuriken's bought level gives it its extra wave";
    }
};

TEST_F(ShopRoad, CandiesEarnedInALevelBuyAShipAndAPowerLevelThatTheNextLevelAndARestartKeep) {
    const fs::path first = kRoad / "run1.input";
    if (std::getenv("KESTRAVA_RECORD_SHOP_ROAD")) {
        run(kRoad / "run1.driver.input", kFirstSeed, kFirstFrames, "--autoplay --record " + (dir / "rec.input").string());
        std::ofstream out(first, std::ios::binary);
        out << "# The first run of the shop's road (tests/shop_road/shop_road_test.cpp), recorded from\n"
               "# run1.driver.input with the bot flying level 1-1: seed "
            << kFirstSeed << ", " << kFirstFrames << " frames, on start.ini.\n"
            << slurp(dir / "rec.input");
        fs::remove(dir / "save" / "save.ini");
        fs::copy_file(kRoad / "start.ini", dir / "save" / "save.ini");
    }
    const auto before = keys(dir / "save" / "save.ini");
    ASSERT_LT(before.at("totalCandies"), 2000) << "the first run starts short of the ship and the level";

    const auto one = run(first, kFirstSeed, kFirstFrames);
    expectTheLoadoutFlies(one, "the first run");
    const auto saved = keys(dir / "save" / "save.ini");
    EXPECT_EQ(saved.at("levelUnlocked"), 2);
    EXPECT_EQ(saved.at("player2bought"), 1);
    EXPECT_EQ(saved.at("playerType"), 2);
    EXPECT_FALSE(saved.contains("player3bought")) << "ship 3 was too dear: its popup opened and was closed";
    EXPECT_EQ(saved.at("power2len"), 1);
    EXPECT_EQ(saved.at("powera"), 2);
    EXPECT_EQ(saved.at("powerb"), 3);
    // 1990, plus what level 1-1 gave, less 1000 for the ship and 1000 for the level.
    const double earned = saved.at("totalCandies") + 2000 - before.at("totalCandies");
    EXPECT_GT(earned, 0);
    EXPECT_EQ(one.at("globals").at("totalCandies"), saved.at("totalCandies"));

    const auto two = run(kRoad / "run2.input", kSecondSeed, kSecondFrames);
    expectTheLoadoutFlies(two, "after the restart");
    EXPECT_EQ(keys(dir / "save" / "save.ini"), saved) << "passing through the shop again changes nothing";
}

}  // namespace
