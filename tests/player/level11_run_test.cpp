// Level 1-1 flown through the command line, as a tester would: the view climbing from its start
// height, the ship entering and firing, and the finish with the cheer, the flight out and the win
// box. Each run stops at a frame of interest and the dump tells what the world held then.
//
// An unsteered ship does not live through 1-1's monsters (a body costs 75 there), so the runs fly
// the room's spine: the game's own data (through KESTRAVA_ROOT), with rLevel11 as it stands but
// holding only the controller, the ship, the colliders, the finish line and the surface objects.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// The start room hands over to the level after its 3 frames; room frame n is run frame 3 + n.
constexpr long long kStartUp = 3;
// A first-position level on a 2:3 display opens with the view's top at 10384 - 864 - 720.
constexpr double kStartTop = 8800;

class Level11Run : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kestrava-level11-" + std::to_string(::getpid()));

    std::filesystem::path root = dir / "root";

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path game = KESTRAVA_SOURCE_DIR;
        const auto source = game / "data/rooms/rLevel11.tmj";
        if (!fs::exists(source)) GTEST_SKIP() << "the room rLevel11 is not written yet";
        fs::create_directories(root / "data/rooms");
        fs::create_directory_symlink(game / "assets", root / "assets");
        for (const auto& e : fs::directory_iterator(game / "data"))
            if (e.path().filename() != "rooms") fs::create_symlink(e.path(), root / "data" / e.path().filename());
        for (const auto& e : fs::directory_iterator(game / "data/rooms"))
            if (e.path().filename() != "rLevel11.tmj") fs::create_symlink(e.path(), root / "data/rooms" / e.path().filename());
        std::ifstream in(source);
        json map = json::parse(in);
        const std::set<std::string> spine = {"oLevel11", "oPlayer",        "oCollider",   "oCollider2",
                                             "oFinish",  "oSurfaceResize", "oBG2Control", "oFlusher"};
        for (auto& layer : map["layers"]) {
            if (!layer.contains("objects")) continue;
            json kept = json::array();
            for (const auto& o : layer["objects"]) {
                const std::string kind = o.contains("type") ? o["type"].get<std::string>() : o.value("class", "");
                if (spine.contains(kind)) kept.push_back(o);
            }
            layer["objects"] = kept;
        }
        std::ofstream(root / "data/rooms/rLevel11.tmj") << map.dump(1);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The world after `roomFrames` frames of the level.
    json at(long long roomFrames) {
        const auto out = dir / ("at" + std::to_string(roomFrames) + ".json");
        const std::string cmd = "KESTRAVA_ROOT=" + root.string() + " " + KESTRAVA_EXE + " --headless --seed 1 --room rLevel11 --save-dir " +
                                (dir / "save").string() + " --frames " + std::to_string(kStartUp + roomFrames) +
                                " --dump " + out.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(out);
        json doc = json::parse(in, nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << cmd;
        EXPECT_EQ(doc.value("room", ""), "rLevel11");
        // The view climbs 6 pixels a frame, from the first frame to the last.
        EXPECT_EQ(doc["view"]["y"].get<double>(), kStartTop - 6 * static_cast<double>(roomFrames)) << roomFrames;
        return doc;
    }

    static const json* first(const json& doc, const std::string& object) {
        for (const auto& i : doc["instances"])
            if (i["object"] == object) return &i;
        return nullptr;
    }
    static int count(const json& doc, const std::string& object) { return doc["counts"].value(object, 0); }
};

TEST_F(Level11Run, FromTheEntryToTheWinBox) {
    const json opening = at(1);
    const json* ship = first(opening, "oPlayer");
    const json* line = first(opening, "oFinish");
    ASSERT_TRUE(ship && line);
    // It flies in from the bottom edge of its allowed area.
    EXPECT_GT((*ship)["y"].get<double>(), kStartTop - 6 + 1335 - 20);

    const json entering = at(90);
    ship = first(entering, "oPlayer");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ((*ship)["values"]["canPlayerShoot"], 1);
    EXPECT_EQ(count(entering, "oPlayerBullet1"), 0);
    const double entered = (*ship)["y"].get<double>() - entering["view"]["y"].get<double>();
    EXPECT_LT(entered, 1335 - 300);
    EXPECT_GE(count(at(91), "oPlayerBullet1"), 1);

    // The view-top collider (view top - 64 .. view top) reaches the line's lower edge (32 below it).
    const double lineY = (*line)["y"].get<double>();
    const auto seen = static_cast<long long>(std::ceil((kStartTop - 64 - (lineY + 32)) / 6));
    const json before = at(seen - 1);
    EXPECT_EQ(count(before, "oCollider"), 1);
    EXPECT_EQ(before["globals"]["expression"], "sFaceNormal");
    const json cheering = at(seen + 1);
    EXPECT_EQ(count(cheering, "oCollider"), 0);
    EXPECT_EQ(cheering["globals"]["expression"], "sFaceCheer");
    const json* fin = first(cheering, "oFin");
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ((*fin)["timers"][1], 119);

    const json leaving = at(seen + 21);
    ship = first(leaving, "oPlayer");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ((*ship)["values"]["clampPos"], 800);
    EXPECT_EQ((*ship)["values"]["canDrag"], 0);
    EXPECT_EQ((*ship)["values"]["canPlayerShoot"], 0);
    const auto& sounds = leaving["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sndHeroShout"), sounds.end()) << sounds;
    const double leftAt = (*ship)["y"].get<double>() - leaving["view"]["y"].get<double>();

    EXPECT_EQ(count(at(seen + 119), "oWinBox"), 0);
    const json won = at(seen + 120);
    ASSERT_EQ(count(won, "oWinBox"), 1);
    // Made far below the view (1728 + 17304 under its top), from where it rises by itself.
    const json* box = first(won, "oWinBox");
    const double top = won["view"]["y"].get<double>();
    EXPECT_GT((*box)["y"].get<double>(), top + 1728 + 17304 - 200);
    EXPECT_LE((*box)["y"].get<double>(), top + 6 + 1728 + 17304);
    EXPECT_EQ(won["globals"]["expression"], "sFaceCheer");
    // Flying out, 12 pixels a frame faster than the view.
    ship = first(won, "oPlayer");
    ASSERT_NE(ship, nullptr);
    EXPECT_DOUBLE_EQ((*ship)["y"].get<double>() - won["view"]["y"].get<double>(), leftAt - 12 * 99);
}

}  // namespace
