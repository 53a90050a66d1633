// The save file as the game uses it: first start, damaged and edited files, writes that keep the
// rest of the file, values that read back unchanged, and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/save.h"
#include "engine/storage.h"
#include "tests/game_fixture.h"
#include "tests/ordinary_user.h"

namespace {

using gametest::GameFixture;
using kestrava::Globals;

// Runs the save file through a real game launch and the game's own save functions, then compares
// what memory holds with what reached the disk. A test lays down a file with writeSave before
// launch(), since launching is what loads it into the globals; it then changes g() and calls a
// save function. fileHolds parses the file afresh on each call, so it shows what was written and
// not what memory says. It looks in the [default] section alone and gives an empty optional for a
// missing or unreadable key.
struct SaveFile : GameFixture {
    // What the file holds under a key of the game's section, if anything readable.
    std::optional<double> fileHolds(std::string_view key) const {
        engine::IniDocument doc;
        doc.parse(readSave());
        return doc.number("default", key);
    }
};

TEST_F(SaveFile, FirstStartWithoutAFileGivesTheDefaultsAndWritesNothing) {
    launch();
    const Globals& s = g();
    EXPECT_EQ(s.levelUnlocked, 1);
    EXPECT_EQ(s.playerType, 1);
    EXPECT_EQ(s.totalCandies, 0);
    EXPECT_EQ(s.language, 0);
    for (double bought : {s.player2bought, s.player3bought, s.player4bought, s.player5bought, s.player6bought})
        EXPECT_EQ(bought, 0);
    for (int level = 1; level <= 24; ++level) EXPECT_EQ(s.bestScore[static_cast<std::size_t>(level)], 0) << level;
    for (double len : {s.power1length, s.power2length, s.power3length, s.power4length, s.power5length, s.power6length,
                       s.power7length})
        EXPECT_EQ(len, 0);
    EXPECT_EQ(s.power1, 0);
    // No power chosen: the shield goes into the first slot, in memory only.
    EXPECT_EQ(s.powera, 1);
    EXPECT_EQ(s.powerb, 0);
    // Checked before the first save below, which would create the file.
    EXPECT_FALSE(std::filesystem::exists(saveFile()));

    // The file comes into being with the first write, and holds no chosen power until the power
    // screen stores the loadout.
    g().totalCandies = 35;
    kestrava::saveTotalCandies(*world);
    EXPECT_EQ(fileHolds("totalCandies"), 35);
    // value_or(0) accepts a missing key as well as a stored 0; either way the shield's 1 has not
    // leaked from memory into the file.
    EXPECT_EQ(fileHolds("powera").value_or(0), 0);
}

// The two slots as the file stores them, and what powera must be once the game has loaded them.
struct PowerPair {
    double powera, powerb, powerInMemory;
};
class ChosenPowers : public SaveFile, public ::testing::WithParamInterface<PowerPair> {};

// The shield fills the first slot only when both are 0. With 0 and 3 the first slot stays 0,
// because the second already holds a choice; with 5 and 0 the 5 stays.
TEST_P(ChosenPowers, OnlyAnEmptyLoadoutGetsTheShield) {
    const auto p = GetParam();
    writeSave("[default]\npowera=" + engine::IniDocument::formatNumber(p.powera) +
              "\npowerb=" + engine::IniDocument::formatNumber(p.powerb) + "\n");
    const std::string before = readSave();
    launch();
    EXPECT_EQ(g().powera, p.powerInMemory);
    EXPECT_EQ(g().powerb, p.powerb);
    EXPECT_EQ(readSave(), before);  // reading never writes
}

INSTANTIATE_TEST_SUITE_P(SaveFile, ChosenPowers,
                         ::testing::Values(PowerPair{0, 0, 1}, PowerPair{0, 3, 0}, PowerPair{5, 0, 5}, PowerPair{2, 7, 2}));

// Loading does not clamp: language 8 and level 25 come through as stored. power1 is derived from
// its length at 300 a level, so 5 gives 1500, and the reset test's 3 gives 900.
TEST_F(SaveFile, UnusualValuesAreKeptAsTheyAreAndTheLabelsStartInEnglish) {
    writeSave("[default]\nlanguage=8\nplayerType=7\nlevelUnlocked=25\ntotalCandies=123456\npower1len=5\n");
    launch();
    EXPECT_EQ(g().language, 8);
    EXPECT_EQ(g().playerType, 7);
    EXPECT_EQ(g().levelUnlocked, 25);
    EXPECT_EQ(g().totalCandies, 123456);
    EXPECT_EQ(g().power1, 1500);
    EXPECT_EQ(g().UStart, 140);
    EXPECT_EQ(g().ULevel, 87);
    EXPECT_EQ(g().UControllerDes, 351);
}

// A damaged file's text and the globals expected after loading it. A key that cannot be read must
// come out as its default: 1 for levelUnlocked and playerType, 0 for the others.
struct Damage {
    const char* name;
    std::string text;
    double levelUnlocked, totalCandies, playerType, power2length, bestScore3;
};

class DamagedSave : public SaveFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, GivesDefaultsForWhatItCannotReadKeepsTheRestAndStartsNormally) {
    const auto& d = GetParam();
    writeSave(d.text);
    launch();
    EXPECT_EQ(g().levelUnlocked, d.levelUnlocked);
    EXPECT_EQ(g().totalCandies, d.totalCandies);
    EXPECT_EQ(g().playerType, d.playerType);
    EXPECT_EQ(g().power2length, d.power2length);
    // power2 is the stored length itself, unlike power1, which is scaled.
    EXPECT_EQ(g().power2, d.power2length);
    EXPECT_EQ(g().bestScore[3], d.bestScore3);
    steps(3);
    EXPECT_EQ(world->roomName(), "rCompanyLogo");

    // A write afterwards keeps every key it could read.
    g().totalCandies = 77;
    kestrava::saveTotalCandies(*world);
    EXPECT_EQ(fileHolds("totalCandies"), 77);
    // A value other than the default must have been read from the file, so the later write has to
    // preserve it. A default may have no key behind it, so there is nothing to look for.
    if (d.levelUnlocked != 1) {
        EXPECT_EQ(fileHolds("levelUnlocked"), d.levelUnlocked);
    }
    if (d.power2length != 0) {
        EXPECT_EQ(fileHolds("power2len"), d.power2length);
    }
    EXPECT_FALSE(std::filesystem::exists(saveDir / "save.ini.tmp"));
}

// The length is given because the first byte is NUL: built from the bare literal, the string would
// end there and be empty.
const std::string kJunk = std::string("\x00\x01\x02\xff\xfe garbage \x7f\x1b[31m", 20);

// The numbers follow the order of Damage's fields. An unclosed "[broken" does not end the section,
// so totalCandies=40 and power2len=2 after it still count. A number must be finite and whole:
// 1e999 overflows and "3x" is not taken as 3, so both give the default. A last line without a line
// end is still read, hence 8 candies in the truncated file. Keys before any header, or under
// another section, are ignored.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, DamagedSave,
    ::testing::Values(
        Damage{"BinaryJunkBetweenGoodLines",
               "[default]\nlevelUnlocked=7\n" + kJunk + "\npower2len=4\n" + kJunk + "\nbestScore3=900\n", 7, 0, 1, 4, 900},
        Damage{"NothingButJunk", kJunk + kJunk + "\n" + kJunk, 1, 0, 1, 0, 0},
        Damage{"NoSectionHeader", "levelUnlocked=9\ntotalCandies=50\n", 1, 0, 1, 0, 0},
        Damage{"OtherSectionOnly", "[settings]\nlevelUnlocked=9\ntotalCandies=50\n", 1, 0, 1, 0, 0},
        Damage{"LinesThatAreNotKeyValue",
               "[default]\nthis is not a key\nlevelUnlocked\n=5\n[broken\ntotalCandies=40\npower2len=2\n", 1, 40, 1, 2, 0},
        Damage{"ValuesThatAreNotFiniteNumbers",
               "[default]\nlevelUnlocked=nan\ntotalCandies=inf\nplayerType=abc\nbestScore3=1e999\npower2len=3x\n"
               "power2len=\n",
               1, 0, 1, 0, 0},
        Damage{"TruncatedMidLine", "[default]\nlevelUnlocked=12\ntotalCandies=8", 12, 8, 1, 0, 0},
        Damage{"WindowsLineEndsAndQuotes", "[default]\r\nlevelUnlocked = \"6\"\r\ntotalCandies=\"31.000000\"\r\n", 6, 31,
               1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFile, AWriteChangesOnlyItsKeysAndKeepsEverythingElse) {
    const std::string original =
        "; written by an older version\n[default]\nlevelUnlocked=4\nfavouriteColour=12\nbestScore3=250\n\n[other]\n"
        "bestScore3=9\n";
    writeSave(original);
    launch();
    g().bestScore[3] = 400;
    // Changed in memory together with the score but not saved yet, so the next write shows whether
    // a save takes along keys it was not asked for.
    g().levelUnlocked = 5;
    kestrava::saveBestScore(*world, 3);
    EXPECT_EQ(fileHolds("bestScore3"), 400);
    EXPECT_EQ(fileHolds("levelUnlocked"), 4);  // not written: still what the file held
    EXPECT_EQ(fileHolds("favouriteColour"), 12);
    const std::string after = readSave();
    EXPECT_NE(after.find("; written by an older version"), std::string::npos);
    // The same key name in another section must keep its 9 while the one in [default] becomes 400.
    EXPECT_NE(after.find("[other]\nbestScore3=9"), std::string::npos);

    kestrava::saveLevelUnlocked(*world);
    EXPECT_EQ(fileHolds("levelUnlocked"), 5);
    EXPECT_EQ(fileHolds("bestScore3"), 400);
    // Writes land whole: no temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(saveDir)) EXPECT_EQ(entry.path().filename(), "save.ini");
}

TEST_F(SaveFile, EveryValueReadsBackUnchanged) {
    launch();
    // Values that expose lossy formatting: fractions with no exact binary form, very large and
    // very small magnitudes, the smallest subnormal (5e-324) and a negative zero.
    const double values[] = {0.1, 1.0 / 3, 123456789.123456789, 1e300, -2.5e-308, 7, -0.0, 5e-324, 0.30000000000000004};
    double Globals::*const saved[] = {
        &Globals::levelUnlocked, &Globals::playerType,    &Globals::language,      &Globals::totalCandies,
        &Globals::player2bought, &Globals::player3bought, &Globals::player4bought, &Globals::player5bought,
        &Globals::player6bought, &Globals::powera,        &Globals::powerb,        &Globals::power1length,
        &Globals::power2length,  &Globals::power3length,  &Globals::power4length,  &Globals::power5length,
        &Globals::power6length,  &Globals::power7length};
    // Cycles through the nine values, so the 18 fields use each one twice: powera, at index 9,
    // gets values[0], which is 0.1.
    auto valueFor = [&](std::size_t i) { return values[i % std::size(values)]; };
    for (std::size_t i = 0; i < std::size(saved); ++i) g().*saved[i] = valueFor(i);
    for (int level = 1; level <= 24; ++level) g().bestScore[static_cast<std::size_t>(level)] = valueFor(level + 3) * 3;
    // Every writer the game has: the loadout store, the character screen's and the results' keys.
    kestrava::scrPowersWrite(*world);
    // These three are saved by name, as the loadout and purchase writers around this call are not
    // relied on to store them.
    kestrava::saveKeys(*world, {"levelUnlocked", "playerType", "language"});
    for (int c = 2; c <= 6; ++c) kestrava::saveCharacterBought(*world, c);
    for (int level = 1; level <= 24; ++level) kestrava::saveBestScore(*world, level);

    // The second launch loads the globals from the file again, so the comparisons below test the
    // round trip and not leftover memory.
    launch();
    for (std::size_t i = 0; i < std::size(saved); ++i) {
        const double want = valueFor(i), got = g().*saved[i];
        // powera and powerb are 0.1 and 1/3 here, so the empty-loadout rule does not apply.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(double)), 0) << i << ": " << got << " vs " << want;
    }
    for (int level = 1; level <= 24; ++level) EXPECT_EQ(g().bestScore[static_cast<std::size_t>(level)], valueFor(level + 3) * 3);
}

TEST_F(SaveFile, AWriteThatCannotLandIsNotReportedAndMemoryStaysRight) {
    // The save folder's place is taken by a plain file: nothing can be written there.
    std::ofstream(saveDir / "blocker") << "not a folder";
    // Replaced before launch() so that the game loads and saves through the blocked path from the
    // start.
    storage = std::make_unique<engine::IniFileStorage>(saveDir / "blocker");
    launch();
    g().totalCandies = 90;
    kestrava::saveTotalCandies(*world);
    // The save call returns normally, without an exception; lastSaveOk() is where the failure
    // shows.
    EXPECT_FALSE(storage->lastSaveOk());
    EXPECT_EQ(g().totalCandies, 90);
    steps(3);
    EXPECT_EQ(world->roomName(), "rCompanyLogo");
}

// On POSIX, replacing a file takes rights on its folder, not on the file, so the file's own
// permissions would not prevent an overwrite. The unchanged bytes at the end show that the game
// holds back after a failed read, instead of storing its defaults over the player's progress.
TEST_F(SaveFile, AFileTheGameCannotReadIsLeftAloneAndTheGamePlaysOn) {
    const std::string progress = "[default]\nlevelUnlocked=17\ntotalCandies=4200\nplayer3bought=1\n";
    writeSave(progress);
    std::filesystem::permissions(saveFile(), std::filesystem::perms::none);
    testsupport::openToEveryone(saveDir);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        launch();
        // Taken before the balance is changed below; it is folded into the returned bool, which
        // the outer EXPECT_TRUE judges.
        const bool fresh = g().levelUnlocked == 1 && g().totalCandies == 0;
        g().totalCandies = 35;
        kestrava::saveTotalCandies(*world);
        kestrava::saveBestScore(*world, 2);
        steps(3);
        return fresh && world->roomName() == "rCompanyLogo" && g().totalCandies == 35;
    }));
    // Gives the owner access again so that readSave can open the file for the comparison.
    std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(readSave(), progress);
}

TEST_F(SaveFile, ThePowerScreenStoresItsLevelsAndTheLoweredBalanceTogether) {
    writeSave("[default]\ntotalCandies=1000\nlevelUnlocked=6\n");
    launch();
    g().power3length = 2;
    g().totalCandies -= 600;
    g().powera = 3;
    g().powerb = 6;
    // scrPowers derives power3 from the new length in memory; scrPowersWrite then stores the
    // lengths, both slots and the balance, here 1000 - 600 = 400.
    kestrava::scrPowers(*world);
    kestrava::scrPowersWrite(*world);
    EXPECT_EQ(g().power3, 2);
    EXPECT_EQ(fileHolds("power3len"), 2);
    EXPECT_EQ(fileHolds("totalCandies"), 400);
    EXPECT_EQ(fileHolds("powera"), 3);
    EXPECT_EQ(fileHolds("powerb"), 6);
    EXPECT_EQ(fileHolds("levelUnlocked"), 6);
}

TEST_F(SaveFile, ABoughtCharacterIsStoredWithTheBalance) {
    launch();
    g().player4bought = 1;
    g().totalCandies = 20;
    kestrava::saveCharacterBought(*world, 4);
    EXPECT_EQ(fileHolds("player4bought"), 1);
    EXPECT_EQ(fileHolds("totalCandies"), 20);
    // Buying character 4 writes no key for character 3, not even a 0.
    EXPECT_FALSE(fileHolds("player3bought"));
}

TEST_F(SaveFile, TheResetTakesBackPurchasesButKeepsUnlockedLevelsAndCandies) {
    std::string text = "[default]\nlevelUnlocked=14\ntotalCandies=5321\nplayerType=4\nlanguage=3\npowera=2\npowerb=5\n";
    for (int c = 2; c <= 6; ++c) text += "player" + std::to_string(c) + "bought=1\n";
    for (int p = 1; p <= 7; ++p) text += "power" + std::to_string(p) + "len=3\n";
    for (int level = 1; level <= 24; ++level) text += "bestScore" + std::to_string(level) + "=" + std::to_string(level * 100) + "\n";
    writeSave(text);
    launch();
    // The starting 900 (3 levels at 300) must hold, or the later check that the reset leaves
    // power1 alone would prove nothing.
    ASSERT_EQ(g().power1, 900);
    // Set to nonzero values so that the reset clearing them can be seen.
    g().tempCandies = 12;
    g().powerType = 3;

    kestrava::scrReset(*world);
    const Globals& s = g();
    EXPECT_EQ(s.levelUnlocked, 14);
    EXPECT_EQ(s.totalCandies, 5321);
    EXPECT_EQ(s.playerType, 1);
    EXPECT_EQ(s.language, 0);
    for (double bought : {s.player2bought, s.player3bought, s.player4bought, s.player5bought, s.player6bought})
        EXPECT_EQ(bought, 0);
    EXPECT_EQ(s.powera, 1);  // both empty again: the shield, in memory
    EXPECT_EQ(s.powerb, 0);
    EXPECT_EQ(s.power4length, 0);
    EXPECT_EQ(s.power1, 900);  // the reset does not derive the powers again
    for (int level = 1; level <= 24; ++level) EXPECT_EQ(s.bestScore[static_cast<std::size_t>(level)], 0);
    EXPECT_EQ(s.tempCandies, 0);
    EXPECT_EQ(s.powerType, 0);
    EXPECT_EQ(fileHolds("levelUnlocked"), 14);
    EXPECT_EQ(fileHolds("totalCandies"), 5321);
    // The file stores the empty slot as 0 while memory holds the shield's 1, so the next launch
    // applies the empty-loadout rule again.
    EXPECT_EQ(fileHolds("powera"), 0);
    EXPECT_EQ(fileHolds("bestScore24"), 0);
}

}  // namespace
