// The picture and sound constants: the generator that writes them from the manifests, the sound
// definitions and the words table; a library binding them once at load; and the game refusing to
// start when a constant names a picture or sound that is not there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/assets.h"
#include "game/game.h"
#include "engine/sprite.h"
#include "tests/game_fixture.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small art folder, sound folder and words table of the real files' forms.
struct Sources {
    fs::path root = gametest::scratchFolder("kestrava-ids");
    fs::path header = root / "out/kestrava/asset_ids.h";

    Sources() {
        write(root / "art/b/manifest.json",
              R"({"sprites": [{"name": "sShip", "width": 2, "height": 2}, {"name": "bSea", "width": 2, "height": 2}]})");
        // A picture given again in a later family is the same picture.
        write(root / "art/c/manifest.json", R"({"sprites": [{"name": "sShip", "width": 4, "height": 4}]})");
        write(root / "sounds/effects.json", R"({"effects": {"sndZap": {}, "sndBoom": {}}})");
        write(root / "sounds/instruments.json", R"({"instruments": {"kick": {}}})");
        write(root / "sounds/music/sndTune.json", "{}");
        write(root / "labels.tsv", "# the words\nnumber\tlanguage\tlabel\ttext\n140\ten\tUStart\tSTART\n87\ten\tULevel\tLEVEL\n");
    }
    ~Sources() { fs::remove_all(root); }

    // Runs the generator; returns its exit status and what it said.
    std::pair<int, std::string> generate() const {
        const fs::path err = root / "stderr.txt";
        const std::string cmd = std::string(KESTRAVA_ASSET_IDS_EXE) + " --art " + (root / "art").string() + " --sounds " +
                                (root / "sounds").string() + " --labels " + (root / "labels.tsv").string() +
                                " --out " + header.string() + " 2>" + err.string();
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(err)};
    }
};

TEST(AssetIds, ThePicturesSoundsAndLabelPicturesOfTheSourcesBecomeConstants) {
    Sources s;
    ASSERT_EQ(s.generate().first, 0);
    const std::string h = slurp(s.header);
    // Art in manifest order, then the label pictures by number, each in its slot.
    for (const char* line : {"engine::SpriteRef sShip{\"sShip\", 0};", "engine::SpriteRef bSea{\"bSea\", 1};",
                             "engine::SpriteRef sLabel87{\"sLabel87\", 2};", "engine::SpriteRef sLabel140{\"sLabel140\", 3};",
                             "kArtSpriteCount = 2;", "engine::SoundRef sndBoom{\"sndBoom\"};",
                             "engine::SoundRef sndZap{\"sndZap\"};", "engine::SoundRef sndTune{\"sndTune\"};"})
        EXPECT_NE(h.find(line), std::string::npos) << line;
    EXPECT_EQ(h.find("sShip{\"sShip\", 2}"), std::string::npos) << "a picture given twice is one constant";
    EXPECT_EQ(h.find("kick"), std::string::npos) << "instruments are not sounds";

    // Nothing new to name: the header is left as it is, so nothing that includes it rebuilds.
    const auto written = fs::last_write_time(s.header);
    fs::last_write_time(s.header, written - std::chrono::hours(1));
    ASSERT_EQ(s.generate().first, 0);
    EXPECT_EQ(fs::last_write_time(s.header), written - std::chrono::hours(1));
}

struct BadSource {
    const char* what;
    const char* file;
    const char* text;
    const char* said;  // part of the message, which names the file
};

class AssetIdsRefuse : public ::testing::TestWithParam<BadSource> {};

TEST_P(AssetIdsRefuse, ASourceTheCodeCannotSpellAndSaysWhere) {
    Sources s;
    write(s.root / GetParam().file, GetParam().text);
    const auto [status, said] = s.generate();
    EXPECT_NE(status, 0);
    EXPECT_NE(said.find((s.root / GetParam().file).string()), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(s.header));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AssetIdsRefuse,
    ::testing::Values(
        BadSource{"PictureName", "art/b/manifest.json", R"({"sprites": [{"name": "s-Ship", "width": 2, "height": 2}]})", "\"s-Ship\""},
        BadSource{"NoSpritesList", "art/b/manifest.json", R"({"pictures": []})", "no \"sprites\" list"},
        BadSource{"NotJson", "art/c/manifest.json", "{", "not JSON"},
        BadSource{"SoundName", "sounds/effects.json", R"({"effects": {"snd Zap": {}}})", "\"snd Zap\""},
        BadSource{"MusicName", "sounds/music/snd-Tune.json", "{}", "\"snd-Tune\""},
        BadSource{"LabelNumber", "labels.tsv", "number\tlanguage\tlabel\ttext\nx1\ten\tUStart\tSTART\n", ":2: \"x1\""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AssetIds, ALibraryBindsTheConstantsOnceAndFindsLaterPicturesByName) {
    constexpr engine::SpriteRef sShip{"sShip", 0}, sSea{"sSea", 1}, sRock{"sRock", 2};
    constexpr engine::SpriteRef all[] = {sShip, sSea, sRock};
    engine::SpriteLibrary lib;
    lib.add({.name = "sSea"});
    const engine::SpriteId ship = lib.add({.name = "sShip"});
    const auto missing = lib.bind(all);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].name, "sRock");
    EXPECT_EQ(lib.resolve(sShip), ship);
    EXPECT_EQ(lib.resolve(sRock), engine::kNoSprite);
    EXPECT_EQ(lib.resolve(engine::SpriteRef{}), engine::kNoSprite);
    // A picture added after binding is found all the same.
    const engine::SpriteId rock = lib.add({.name = "sRock"});
    EXPECT_EQ(lib.resolve(sRock), rock);
    EXPECT_EQ(lib.resolve(engine::SpriteRef{"sShip"}), ship);
    // A list whose constants are out of their slots is a fault of the generator, not of the art.
    constexpr engine::SpriteRef shuffled[] = {sSea, sShip};
    EXPECT_THROW(lib.bind(shuffled), std::logic_error);
}

TEST(AssetIds, LabelPicturesGoByTheNumberInALabelGlobal) {
    EXPECT_EQ(kestrava::labelPicture(140), kestrava::sLabel140);
    EXPECT_EQ(kestrava::labelPicture(140.0000001), kestrava::sLabel140);
    EXPECT_FALSE(kestrava::labelPicture(0));
    EXPECT_FALSE(kestrava::labelPicture(100000));
}

// The game's data from folders of the test's own, with the real sound index beside them.
struct StaleFolders {
    fs::path root = gametest::scratchFolder("kestrava-stale");
    kestrava::Folders folders{root.string(), root.string()};
    StaleFolders() {
        // Every picture of the real art but sPlayer3.
        for (const auto& e : fs::recursive_directory_iterator(fs::path(KESTRAVA_SOURCE_DIR) / "assets/art")) {
            if (e.path().filename() != "manifest.json") continue;
            nlohmann::json doc = engine::readJsonFile(e.path().string());
            auto& rows = doc["sprites"];
            rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return r["name"] == "sPlayer3"; }),
                       rows.end());
            write(root / "assets/art" / fs::relative(e.path(), fs::path(KESTRAVA_SOURCE_DIR) / "assets/art"), doc.dump());
        }
        // The levels' paths and schedules as they are: the game does not start without them.
        for (const char* data : {"data/paths.json", "data/schedules.json"})
            write(root / data, slurp(fs::path(KESTRAVA_SOURCE_DIR) / data));
    }
    ~StaleFolders() { fs::remove_all(root); }
};

TEST(AssetIds, TheGameDoesNotStartWhenAConstantNamesAPictureOrSoundThatIsMissing) {
    StaleFolders f;
    kestrava::GameData data;
    try {
        kestrava::loadGameData(data, f.folders);
        ADD_FAILURE() << "loaded without sPlayer3";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"sPlayer3\""), std::string::npos) << e.what();
    }

    // The art whole again, and a baked sound index that lacks one sound.
    write(f.root / "assets/art/player/manifest.json", slurp(fs::path(KESTRAVA_SOURCE_DIR) / "assets/art/player/manifest.json"));
    nlohmann::json index = engine::readJsonFile(std::string(KESTRAVA_BINARY_DIR) + "/assets/sounds/index.json");
    index["sounds"].erase("sndHealthPickup");
    write(f.root / "assets/sounds/index.json", index.dump());
    kestrava::GameData again;
    try {
        kestrava::loadGameData(again, f.folders);
        ADD_FAILURE() << "loaded without sndHealthPickup";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"sndHealthPickup\""), std::string::npos) << e.what();
    }

    index = engine::readJsonFile(std::string(KESTRAVA_BINARY_DIR) + "/assets/sounds/index.json");
    write(f.root / "assets/sounds/index.json", index.dump());
    kestrava::GameData whole;
    EXPECT_NO_THROW(kestrava::loadGameData(whole, f.folders));
    EXPECT_EQ(whole.sprites.resolve(kestrava::sPlayer3), whole.sprites.find("sPlayer3"));
    EXPECT_NE(whole.sprites.resolve(kestrava::sPlayer3), engine::kNoSprite);
}

}  // namespace
