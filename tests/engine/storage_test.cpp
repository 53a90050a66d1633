// The INI storage: numbers read back unchanged, writes keep the rest of the file, damage is survived.
#include <fstream>
#include <sstream>

#include "engine/storage.h"
#include "fixture.h"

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
    // A folder where the temporary file would go makes the save fail before it touches the file.
    std::filesystem::create_directory(folder / "save.ini.tmp");
    ini.open("save.ini");
    ini.write("default", "a", 2);
    ini.close();
    EXPECT_FALSE(ini.lastSaveOk());
    EXPECT_EQ(slurp(folder / "save.ini"), "[default]\na=1\n");
}

}  // namespace
