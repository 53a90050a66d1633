// The INI storage: numbers read back unchanged, writes keep the rest of the file, damage is survived,
// a file it cannot read is never replaced, and two games saving into one folder keep each other's keys.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/storage.h"
#include "fixture.h"
#include "tests/ordinary_user.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct StorageTest : ::testing::Test {
    std::filesystem::path folder = enginetest::freshFolder("storage");
    engine::IniFileStorage ini{folder};
    ~StorageTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(StorageTest, NumbersReadBackUnchanged) {
    const double values[] = {0, 1, 25, 1e9, -3.5, 0.1, 1.0 / 3.0, 123456789.123456789, 1e-300};
    auto key = [](std::size_t i) { return std::string(1, 'k').append(std::to_string(i)); };
    ini.open("save.ini");
    for (std::size_t i = 0; i < std::size(values); ++i) ini.write("default", key(i), values[i]);
    ini.close();
    ini.open("save.ini");
    for (std::size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(ini.read("default", key(i), -1), values[i]);
    ini.close();
    EXPECT_NE(slurp(folder / "save.ini").find("k2=25\n"), std::string::npos);
}

TEST_F(StorageTest, AWriteKeepsEveryOtherLine) {
    std::ofstream(folder / "save.ini") << "[default]\nlevelUnlocked=\"4.000000\"\nodd=hello\n; a note\n[other]\nx=1\n";
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "levelUnlocked", 1), 4);
    EXPECT_EQ(ini.read("default", "odd", 9), 9);  // not a number: the default, but the line stays
    ini.write("default", "totalCandies", 307);
    ini.write("default", "levelUnlocked", 5);
    ini.close();
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\nlevelUnlocked=5\nodd=hello\n; a note\ntotalCandies=307\n[other]\nx=1\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "save.ini.tmp"));
}

TEST_F(StorageTest, DamagedFilesGiveDefaultsForWhatCannotBeRead) {
    using namespace std::string_literals;
    const std::string junk = "[default]\nplayerType=3\n\x01\x02\x7f\0garbage\nbroken line\nlanguage=nan\n"s +
                             "totalCandies=inf\nbestScore1=12abc\npowera=2\n";
    std::ofstream(folder / "save.ini", std::ios::binary) << junk;
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "playerType", 1), 3);
    EXPECT_EQ(ini.read("default", "language", 0), 0);
    EXPECT_EQ(ini.read("default", "totalCandies", 0), 0);
    EXPECT_EQ(ini.read("default", "bestScore1", 0), 0);
    EXPECT_EQ(ini.read("default", "powera", 0), 2);
    EXPECT_EQ(ini.read("nosuchsection", "powera", 7), 7);
    ini.close();
}

TEST_F(StorageTest, NoFileUntilTheFirstWrite) {
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "levelUnlocked", 1), 1);
    ini.close();
    EXPECT_FALSE(std::filesystem::exists(folder / "save.ini"));
    ini.open("save.ini");
    ini.write("default", "levelUnlocked", 2);
    ini.close();
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\nlevelUnlocked=2\n");
}

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileWhole) {
    ini.open("save.ini");
    ini.write("default", "a", 1);
    ini.close();
    // A folder the player may read but not write: the save fails before it touches the file.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        engine::IniFileStorage player{folder};
        player.open("save.ini");
        const bool readIt = player.read("default", "a", 0) == 1;
        player.write("default", "a", 2);
        player.close();
        return readIt && !player.lastSaveOk();
    }));
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\na=1\n");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "save.ini");
}

// The same keys written in different dress: every form reads as the plain one, and a write leaves
// one section in the plain form.
struct Dress {
    const char* name;
    std::string text;
};
class DressedFile : public StorageTest, public ::testing::WithParamInterface<Dress> {};

TEST_P(DressedFile, ReadsAsThePlainFormAndAWriteKeepsOneSection) {
    std::ofstream(folder / "save.ini", std::ios::binary) << GetParam().text;
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "levelUnlocked", 1), 9);
    EXPECT_EQ(ini.read("default", "totalCandies", 0), 410);
    ini.write("default", "totalCandies", 420);
    ini.close();
    const std::string text = slurp(folder / "save.ini");
    EXPECT_TRUE(text.starts_with("[default]\n")) << text;
    EXPECT_EQ(text.find("[default]", 1), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "levelUnlocked", 1), 9);
    EXPECT_EQ(ini.read("default", "totalCandies", 0), 420);
    ini.close();
}

const std::string kBom = "\xEF\xBB\xBF";
INSTANTIATE_TEST_SUITE_P(
    StorageTest, DressedFile,
    ::testing::Values(Dress{"Plain", "[default]\nlevelUnlocked=9\ntotalCandies=410\n"},
                      Dress{"ByteOrderMark", kBom + "[default]\nlevelUnlocked=9\ntotalCandies=410\n"},
                      Dress{"WindowsLineEnds", "[default]\r\nlevelUnlocked=9\r\ntotalCandies=410\r\n"},
                      Dress{"TwoByteOrderMarks", kBom + kBom + "[default]\nlevelUnlocked=9\ntotalCandies=410\n"},
                      // Files joined together: each one's mark lands at the start of a later line.
                      Dress{"ByteOrderMarksStartingLaterLines", "\x01" "damaged\n" + kBom + "[default]\nlevelUnlocked=9\n" +
                                                                    kBom + "totalCandies=410\n"},
                      Dress{"ByteOrderMarkAndWindowsLineEnds", kBom + "[default]\r\nlevelUnlocked=9\r\ntotalCandies=410\r\n"},
                      // A good value with a damaged copy after it (an editor's slip, a torn line).
                      Dress{"DamagedLaterCopy", "[default]\nlevelUnlocked=9\ntotalCandies=410\nlevelUnlocked=9x\n"
                                                "totalCandies=\n"},
                      Dress{"DamagedEarlierCopy", "[default]\nlevelUnlocked=nan\nlevelUnlocked=9\ntotalCandies=410\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is there but cannot be read holds a player's progress: it is never replaced, whatever
// is written, and the game goes on with the defaults. Achievement flags live by the same rules.
struct Unusable {
    const char* name;
    const char* file;
    std::function<void(const std::filesystem::path&)> make;
};
class UnusableFile : public StorageTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableFile, IsRefusedWithoutWaitingAndNeverReplaced) {
    const auto& u = GetParam();
    const auto file = folder / u.file;
    u.make(file);
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    testsupport::openToEveryone(folder);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        // One line on the error stream names the file, the first time only.
        ::testing::internal::CaptureStderr();
        engine::IniFileStorage player{folder};
        bool defaults = true;
        for (int opening = 0; opening < 2; ++opening) {
            player.open(u.file);
            defaults &= player.read("default", "levelUnlocked", 1) == 1;
            player.write("default", "levelUnlocked", 2);
            player.close();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        const bool oneLine = std::count(said.begin(), said.end(), '\n') == 1 && said.find(u.file) != std::string::npos;
        if (!oneLine) std::fprintf(stderr, "said: %s\n", said.c_str());
        return defaults && oneLine && !player.lastSaveOk();
    }));
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    std::error_code ec;
    std::filesystem::permissions(file, std::filesystem::perms::owner_all, ec);
    if (std::filesystem::is_regular_file(file, ec)) {
        EXPECT_EQ(slurp(file), "[default]\nlevelUnlocked=14\ntotalCandies=900\n");
    }
}

void unreadableSave(const std::filesystem::path& file) {
    std::ofstream(file) << "[default]\nlevelUnlocked=14\ntotalCandies=900\n";
    std::filesystem::permissions(file, std::filesystem::perms::none);
}

INSTANTIATE_TEST_SUITE_P(
    StorageTest, UnusableFile,
    ::testing::Values(Unusable{"NoReadRights", "save.ini", unreadableSave},
                      Unusable{"AchievementsWithNoReadRights", "Data.ini", unreadableSave},
                      Unusable{"NamedPipe", "save.ini", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }},
                      Unusable{"Folder", "save.ini", [](const auto& f) { std::filesystem::create_directory(f); }},
                      Unusable{"LinkToAPipe", "save.ini",
                               [](const auto& f) {
                                   ASSERT_EQ(::mkfifo((f.string() + ".pipe").c_str(), 0666), 0);
                                   std::filesystem::create_symlink(f.filename().string() + ".pipe", f);
                               }},
                      Unusable{"LoopOfLinks", "save.ini", [](const auto& f) {
                                   std::filesystem::create_symlink("other.ini", f);
                                   std::filesystem::create_symlink(f.filename(), f.parent_path() / "other.ini");
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, AWriteGoesThroughSymlinksToTheFileTheyName) {
    std::filesystem::create_directories(folder / "synced" / "kestrava");
    std::ofstream(folder / "synced" / "kestrava" / "progress.ini") << "[default]\nlevelUnlocked=6\n";
    // save.ini -> middle.ini -> synced/kestrava/progress.ini, one link relative, one absolute.
    std::filesystem::create_symlink(folder / "synced" / "kestrava" / "progress.ini", folder / "middle.ini");
    std::filesystem::create_symlink("middle.ini", folder / "save.ini");
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "levelUnlocked", 1), 6);
    ini.write("default", "totalCandies", 55);
    ini.close();
    EXPECT_TRUE(ini.lastSaveOk());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "save.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "middle.ini"));
    EXPECT_EQ(slurp(folder / "synced" / "kestrava" / "progress.ini"), "[default]\nlevelUnlocked=6\ntotalCandies=55\n");
}

TEST_F(StorageTest, TwoGamesSavingIntoOneFolderKeepEachOthersKeys) {
    std::ofstream(folder / "save.ini") << "[default]\nlevelUnlocked=3\n";
    engine::IniFileStorage other{folder};
    // Both open the file before either saves; each then saves its own keys.
    ini.open("save.ini");
    other.open("save.ini");
    ini.write("default", "totalCandies", 120);
    ini.write("default", "levelUnlocked", 4);
    other.write("default", "bestScore2", 3000);
    other.write("default", "levelUnlocked", 5);
    ini.close();
    other.close();
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\nlevelUnlocked=5\ntotalCandies=120\nbestScore2=3000\n");
    // Each sees the other's keys at its next opening.
    ini.open("save.ini");
    EXPECT_EQ(ini.read("default", "bestScore2", 0), 3000);
    ini.close();
}

TEST_F(StorageTest, EverySaveUsesATemporaryFileOfItsOwnAndClearsOnesLeftByAKilledSave) {
    // Names a killed save of an older game and of this one leave behind; neither stops a save.
    std::filesystem::create_directory(folder / "save.ini.tmp");
    std::ofstream(folder / "save.ini.tmp-Qx81Zp") << "[default]\nlevelUnlocked=";
    ini.open("save.ini");
    ini.write("default", "levelUnlocked", 2);
    ini.close();
    EXPECT_TRUE(ini.lastSaveOk());
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\nlevelUnlocked=2\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "save.ini.tmp-Qx81Zp"));
}

// Saves handed to the writer thread land one after another in the order they were closed, a save
// that cannot be made is still reported, the next opening reads what was saved, and every save is on
// the disk once the storage ends.
TEST_F(StorageTest, SavesInTheBackgroundLandInOrderAndAllBeforeTheEnd) {
    {
        engine::IniFileStorage game{folder};
        game.saveInBackground();
        for (int n = 1; n <= 50; ++n) {
            game.open("save.ini");
            game.write("default", "levelUnlocked", n);
            if (n % 2) game.write("default", "odd", n);  // kept while the even saves leave it alone
            game.close();
        }
        EXPECT_TRUE(game.lastSaveOk());
        game.open("save.ini");
        EXPECT_EQ(game.read("default", "levelUnlocked", 0), 50);
        EXPECT_EQ(game.read("default", "odd", 0), 49);
        game.close();
        for (int n = 51; n <= 60; ++n) {
            game.open("other.ini");
            game.write("default", "levelUnlocked", n);
            game.close();
        }
    }
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\nlevelUnlocked=50\nodd=49\n");
    EXPECT_EQ(slurp(folder / "other.ini"), "[default]\nlevelUnlocked=60\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with("save.ini.tmp-")) << entry.path();

    std::filesystem::create_directory(folder / "blocked.ini");  // a folder where the file should be
    engine::IniFileStorage game{folder};
    game.saveInBackground();
    game.open("blocked.ini");
    game.write("default", "levelUnlocked", 2);
    game.close();
    EXPECT_FALSE(game.lastSaveOk());
}

}  // namespace

// ---- whole text files beside the INI files (the replays) -----------------------------------------

TEST_F(StorageTest, TextFilesTakeOnlyTheGamesOwnNames) {
    struct Name {
        const char* name;
        bool taken;
    };
    const Name names[] = {
        {"replays/rLevel11.replay", true}, {"notes.txt", true},          {"../outside.txt", false},
        {"/tmp/absolute.txt", false},      {"a/b/c.txt", false},         {"replays/../save.ini", false},
        {".hidden", false},                {"with space.txt", false},    {"", false},
        {"replays//x.replay", false},      {"replays/", false},          {"back\\slash.txt", false},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(engine::isPlainFileName(n.name), n.taken);
        ini.writeText(n.name, "words\n");
        EXPECT_EQ(ini.readText(n.name).has_value(), n.taken);
        EXPECT_EQ(ini.hasText(n.name), n.taken);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "outside.txt"));
    EXPECT_EQ(slurp(folder / "replays" / "rLevel11.replay"), "words\n");
}

TEST_F(StorageTest, ATextFileOnItsWayReadsAsWrittenAndLandsWhole) {
    ini.saveInBackground();
    std::string big(200000, 'x');
    ini.writeText("replays/run.replay", "first\n");
    ini.writeText("replays/run.replay", big);
    // Read while the writer may still be at it: the last text handed over.
    EXPECT_EQ(ini.readText("replays/run.replay"), big);
    EXPECT_TRUE(ini.hasText("replays/run.replay"));
    ini.finishSaves();
    EXPECT_EQ(slurp(folder / "replays" / "run.replay"), big);
    EXPECT_TRUE(ini.lastSaveOk());
}
