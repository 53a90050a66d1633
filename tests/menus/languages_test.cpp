// The nine languages: the label table and its scripts, the language button and the flag, and the
// label pictures baked from the words table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/labels.h"
#include "menus/languages.h"
#include "tests/game_fixture.h"

namespace {

using gametest::GameFixture;
using kestrava::Globals;
using kestrava::kLanguageCount;
using kestrava::labelTable;

// Every label holds its picture in language `column`.
void expectColumn(const Globals& g, int column) {
    // Reads each label through the table's member pointer, so a row added to the table is checked
    // here without a change. `column` indexes the pictures directly and has to be 0 to 8; callers
    // turn other indices into 0 first.
    for (const auto& row : labelTable())
        EXPECT_EQ(g.*row.value, row.picture[static_cast<std::size_t>(column)]) << row.name << " in language " << column;
}

// ---- the table and its scripts ------------------------------------------------------------------

class LanguageScript : public ::testing::TestWithParam<int> {};

TEST_P(LanguageScript, SetsEveryLabelToItsLanguageAndNothingElse) {
    const int index = GetParam();
    Globals g;
    // Recognisable values for the comparison below: a script that stored its index in `language`
    // would show for each index but 3, and one that cleared the candies would show at once.
    g.language = 3;
    g.totalCandies = 77;
    nlohmann::json before = g.toJson();
    kestrava::scrLanguage(g, index);
    // The fallback spelled out: 8 stays 8, while -1, 9 and 42 all become column 0.
    const int column = index >= 0 && index < kLanguageCount ? index : 0;
    expectColumn(g, column);
    nlohmann::json after = g.toJson();
    // Relies on toJson keying a label by its row name. Erasing an absent key does nothing, so a
    // label stored under another name would stay in and fail the comparison once changed.
    for (const auto& row : labelTable()) {
        before.erase(row.name);
        after.erase(row.name);
    }
    EXPECT_EQ(before, after) << "a language script changed something besides the labels";
}

// 0..8 by their own scripts; any other index falls back to English.
INSTANTIATE_TEST_SUITE_P(Indices, LanguageScript, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, 42));

TEST(LanguageScripts, NamedScriptsMatchTheirIndex) {
    using Script = void (*)(Globals&);
    // The order matters: a script's place in this array is the column its labels are compared
    // with, and the loop needs an entry for every index below kLanguageCount.
    const Script scripts[] = {kestrava::scrEnglish, kestrava::scrFrench,    kestrava::scrGerman,
                              kestrava::scrItalian, kestrava::scrJapanese,  kestrava::scrKorean,
                              kestrava::scrPortugese, kestrava::scrChinese, kestrava::scrSpanish};
    for (int i = 0; i < kLanguageCount; ++i) {
        // A fresh state for each script, so a label the script did not set cannot pass on a value
        // left by the one before.
        Globals g;
        scripts[i](g);
        expectColumn(g, i);
    }
}

// Only these pictures serve more than one label or language; every other label has a picture of
// its own in each language.
TEST(LabelTable, SharesExactlyTheListedPictures) {
    enum { en, fr, de, it, ja, ko, pt, zh, es };
    std::map<std::string, std::vector<std::set<int>>> expected = {
        {"UStart", {{en, de}}},
        {"UPowerShieldName", {{en, it, pt, es}}},
        {"UPowerShurName", {{en, fr, de, it, ko, pt, es}}},
        {"UPowerRocName", {{en, de, it, pt, es}}},
        {"UPower301Name", {{en, de, it, pt, es}}},
    };
    // Users of each picture: (label, language).
    std::map<int, std::vector<std::pair<std::string, int>>> users;
    // Turns the table round, from picture number to its users. A picture used once ends with one
    // pair; the start label's shared one ends with (UStart, 0) and (UStart, 2).
    for (const auto& row : labelTable())
        for (int lang = 0; lang < kLanguageCount; ++lang)
            users[row.picture[static_cast<std::size_t>(lang)]].push_back({row.name, lang});

    std::map<std::string, std::vector<std::set<int>>> shared;
    for (const auto& [picture, who] : users) {
        if (who.size() < 2) continue;
        std::set<std::string> labels;
        for (const auto& [label, lang] : who) labels.insert(label);
        if (labels.size() == 1) {
            std::set<int> langs;
            for (const auto& [label, lang] : who) langs.insert(lang);
            shared[*labels.begin()].push_back(langs);
        } else {
            // One picture for two labels: the help button and the help title, in one language.
            EXPECT_EQ(labels, (std::set<std::string>{"UHelp", "UHelpName"})) << "picture " << picture;
            // Fatal, because the next lines read both entries by position.
            ASSERT_EQ(who.size(), 2u);
            EXPECT_EQ(who[0].second, who[1].second);
            EXPECT_NE(who[0].second, en) << "English has a help title of its own";
        }
    }
    EXPECT_EQ(shared, expected);

    // Fixed numbers catch a table that agrees with itself but is shifted: German's start label is
    // 140, the picture it shares with English.
    Globals g;
    kestrava::scrGerman(g);
    EXPECT_EQ(g.UStart, 140);
    EXPECT_EQ(kestrava::labelSpriteName(g.UStart), "sLabel140");
    kestrava::scrEnglish(g);
    EXPECT_EQ(g.UHelp, 340);
    EXPECT_EQ(g.UHelpName, 341);
}

// ---- the baked pictures -------------------------------------------------------------------------

struct Baked {
    std::map<std::string, nlohmann::json> pictures;  // by name, across every generated manifest
    std::vector<std::string> duplicates;
};

// Collects the rows of each manifest.json at any depth under `folder`. A missing folder gives an
// empty result instead of a failure, so callers have to check that the pictures they need are
// there. A manifest that does not parse, or lacks a key read here, throws and so fails the calling
// test.
Baked readBaked(const std::filesystem::path& folder) {
    Baked out;
    if (!std::filesystem::is_directory(folder)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (e.path().filename() != "manifest.json") continue;
        std::ifstream in(e.path());
        const auto doc = nlohmann::json::parse(in);
        for (const auto& row : doc.at("sprites")) {
            const std::string name = row.at("name");
            if (!out.pictures.emplace(name, row).second) out.duplicates.push_back(name);
            EXPECT_TRUE(std::filesystem::exists(e.path().parent_path() / row.at("file").get<std::string>())) << name;
        }
    }
    return out;
}

const std::filesystem::path kTextArt = std::filesystem::path(KESTRAVA_BINARY_DIR) / "assets" / "text";

// Checks the table and the baked folder against each other in both directions. Each name the table
// uses must be baked, and the counts must then agree; together that proves the two sets of names
// equal.
TEST(LabelPictures, EveryPictureOfTheTableIsBakedOnce) {
    const auto baked = readBaked(kTextArt / "labels");
    ASSERT_FALSE(baked.pictures.empty()) << "no label pictures under " << kTextArt << " (the label_art build step)";
    EXPECT_TRUE(baked.duplicates.empty());
    // A set, because a shared picture must count once: UStart gives sLabel140 for English and
    // again for German.
    std::set<std::string> used;
    for (const auto& row : kestrava::everyLabel())
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string name = kestrava::labelSpriteName(row.picture[static_cast<std::size_t>(lang)]);
            used.insert(name);
            auto it = baked.pictures.find(name);
            ASSERT_NE(it, baked.pictures.end()) << row.name << " in language " << lang << ": " << name << " is not baked";
            EXPECT_GT(it->second.at("width").get<double>(), 0);
            EXPECT_GT(it->second.at("height").get<double>(), 0);
        }
    // Nothing is baked that no label shows.
    EXPECT_EQ(baked.pictures.size(), used.size());

    // And the art baker put every one of them, and the fonts, on the desktop's atlas pages.
    std::ifstream in(std::filesystem::path(KESTRAVA_BINARY_DIR) / "assets" / "atlas" / "1.0" / "index.json");
    ASSERT_TRUE(in) << "no baked atlas";
    const auto atlas = nlohmann::json::parse(in).at("pictures");
    for (const auto& name : used) EXPECT_TRUE(atlas.contains(name)) << name << " is not on the atlas";
    for (const char* font : {"font1", "font2", "font3Candy"}) EXPECT_TRUE(atlas.contains(font)) << font;
}

TEST(NumberFonts, EveryFontHasAFrameAndAnAdvancePerGlyph) {
    const auto baked = readBaked(kTextArt / "fonts");
    std::ifstream in(kTextArt / "fonts" / "fonts.json");
    ASSERT_TRUE(in) << "no fonts.json under " << kTextArt;
    const auto metrics = nlohmann::json::parse(in);
    for (const char* font : {"font1", "font2", "font3Candy"}) {
        SCOPED_TRACE(font);
        ASSERT_TRUE(baked.pictures.contains(font));
        const auto& m = metrics.at(font);
        const std::string glyphs = m.at("glyphs");
        // Sixteen glyphs in a fixed order. A glyph's position is its index into the advances, and
        // the digits come first, so digit d is entry d in the loop below.
        EXPECT_EQ(glyphs, "0123456789-/:x+ ");
        EXPECT_EQ(baked.pictures.at(font).at("frames").get<std::size_t>(), glyphs.size());
        const auto advance = m.at("advance").get<std::vector<double>>();
        // Fatal, so that the indexing by digit below stays inside the list.
        ASSERT_EQ(advance.size(), glyphs.size());
        // Digits share one advance so a counting score does not wobble; every glyph moves the pen.
        for (int d = 1; d < 10; ++d) EXPECT_EQ(advance[static_cast<std::size_t>(d)], advance[0]);
        for (double a : advance) EXPECT_GT(a, 0);
        EXPECT_GT(m.at("digitHeight").get<double>(), 0);
        EXPECT_LE(m.at("digitTop").get<double>() + m.at("digitHeight").get<double>(), m.at("height").get<double>());
    }
}

// ---- the language button and the flag in the game ----------------------------------------------

class Selector : public GameFixture {
protected:
    // Both stay null until openSettings has entered the room and found them; tap reads the
    // button's position.
    kestrava::oLanguage* button = nullptr;
    kestrava::oFlags* flag = nullptr;

    void openSettings() {
        enter("rSettings");
        button = world->first<kestrava::oLanguage>();
        flag = world->first<kestrava::oFlags>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(flag, nullptr);
    }
    // Press and release go in on separate frames, and then kDelay frames pass, because the
    // language changes only when that delay runs out. The position is converted from room to
    // display pixels, which is what input events carry.
    void tap() {
        const auto at = world->view().roomToDisplay(button->x, button->y);
        steps(1, {{engine::InputEvent::Type::Press, at.x, at.y}});
        steps(1, {{engine::InputEvent::Type::Release, at.x, at.y}});
        steps(kestrava::oLanguage::kDelay);
    }
};

// The ninth tap covers the wrap from 8 back to 0. Language number, flag frame and labels are
// checked after each tap, as they are separate pieces of state that have to move together.
TEST_F(Selector, NineTapsGoRoundEveryLanguageWithTheFlagFollowing) {
    openSettings();
    EXPECT_EQ(g().language, 0);
    EXPECT_EQ(flag->imageIndex, 0);
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 0}) {
        tap();
        EXPECT_EQ(g().language, expected);
        EXPECT_EQ(flag->imageIndex, expected);
        expectColumn(g(), expected);
    }
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 9);
}

TEST_F(Selector, ChangesOnlyAfterTheReleaseAndTheButtonsDelay) {
    openSettings();
    const auto at = world->view().roomToDisplay(button->x, button->y);
    steps(1, {{engine::InputEvent::Type::Press, at.x, at.y}});
    EXPECT_EQ(button->imageIndex, 1) << "pressed look";
    steps(1, {{engine::InputEvent::Type::Release, at.x, at.y}});
    EXPECT_EQ(button->imageIndex, 0);
    // One frame short of the delay the old language still stands; the next frame brings the
    // change.
    steps(kestrava::oLanguage::kDelay - 1);
    EXPECT_EQ(g().language, 0);
    steps(1);
    EXPECT_EQ(g().language, 1);
    // The choice is not saved: the next start is in English with the saved language.
    EXPECT_EQ(readSave().find("language=1"), std::string::npos);
}

// `saved` is text because it goes into the save file as it is. `afterTap` is a double because the
// game keeps a fraction: 2.5 becomes 3.5 after one tap.
struct SavedLanguage {
    const char* name;
    const char* saved;
    int flagAtStart;
    double afterTap;
};

// Takes the parameter interface alone, as Selector already brings the test base class, which must
// not be inherited twice.
class StartLanguage : public Selector, public ::testing::WithParamInterface<SavedLanguage> {};

TEST_P(StartLanguage, StartsInEnglishShowingTheSavedFlag) {
    writeSave(std::string("[default]\nlanguage=") + GetParam().saved + "\n");
    openSettings();
    expectColumn(g(), 0);
    EXPECT_EQ(flag->imageIndex, GetParam().flagAtStart);
    tap();
    EXPECT_EQ(g().language, GetParam().afterTap);
    // The flag and label column expected after the tap: 6 gives 6, while -2 names no language and
    // gives 0.
    const int shown = kestrava::languageIndex(GetParam().afterTap) < 0 ? 0 : static_cast<int>(GetParam().afterTap);
    EXPECT_EQ(flag->imageIndex, shown);
    expectColumn(g(), shown);
}

// A value that names no language (an edited save file) shows English and its flag; the button
// steps it one up like any other, back to 0 past 8, and every value that names no language shows
// English: 12 steps to English (0), -1 to English (0), -3 to -2 (still English).
INSTANTIATE_TEST_SUITE_P(Saves, StartLanguage,
                         ::testing::Values(SavedLanguage{"Korean", "5", 5, 6}, SavedLanguage{"Spanish", "8", 8, 0},
                                           SavedLanguage{"English", "0", 0, 1}, SavedLanguage{"TooLarge", "12", 0, 0},
                                           SavedLanguage{"MinusOne", "-1", 0, 0}, SavedLanguage{"Negative", "-3", 0, -2},
                                           SavedLanguage{"Fraction", "2.5", 0, 3.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a small world of its own instead of using the fixture, because the label pictures have to
// be in the sprite library for the caption to be found by name.
TEST(LanguageButton, DrawsItsLabelFiftyPixelsToItsLeftAndTheFlagAtNineTenths) {
    // The game's pictures with the label pictures, as the desktop knows them.
    engine::SpriteLibrary sprites = gametest::gameData().sprites;
    sprites.loadManifestFolder((kTextArt / "labels").string());
    const auto saves = std::filesystem::temp_directory_path() / ("kestrava-labels-draw-" + std::to_string(::getpid()));
    engine::IniFileStorage storage{saves};
    engine::RecordingAudio audio;
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    engine::World w(sprites, gametest::gameData().paths, gametest::gameData().schedules,
                    engine::Services{&audio, &storage, &device, nullptr});
    w.setState(std::make_unique<Globals>());
    engine::RoomDef room;
    room.name = "rTest";
    room.width = 1152;
    room.height = 1728;
    w.addRoom(room);
    w.start("rTest");
    auto& g = w.state<Globals>();
    kestrava::scrJapanese(g);
    // scrJapanese sets the labels only, so the language number that the flag draws from has to be
    // set separately.
    g.language = 4;
    auto& b = w.create<kestrava::oLanguage>(700, 900);
    w.create<kestrava::oFlags>(500, 1100);
    engine::DrawList list;
    w.draw(list);
    // The position and scale checks run only for a command that is found, so these two make a
    // missing picture fail as well.
    bool sawLabel = false, sawFlag = false;
    for (const auto& c : list.commands) {
        // With the button at 700, 900 the caption is expected at 650, 900.
        if (c.sprite == w.spriteId("sLabel492")) {
            sawLabel = true;
            EXPECT_EQ(c.x, b.x - 50);
            EXPECT_EQ(c.y, b.y);
        }
        if (c.sprite == w.spriteId("sFlags")) {
            sawFlag = true;
            EXPECT_EQ(c.frame, 4);
            EXPECT_DOUBLE_EQ(c.xscale, 0.9);
            EXPECT_DOUBLE_EQ(c.yscale, 0.9);
        }
    }
    EXPECT_TRUE(sawLabel) << "the Japanese caption of the language button";
    EXPECT_TRUE(sawFlag);
    std::filesystem::remove_all(saves);
}

}  // namespace
