// Atlas pages read a band of rows at a time: the same pixels as reading the whole page, bands that
// cover it once in order, and a clear failure on a broken page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "atlas/png_bands.h"
#include "tests/art/band_reading.h"
#include "tools/art/image.h"

namespace fs = std::filesystem;

namespace {

// The folder is made before each test and removed after it, and carries the process id so that
// parallel runs don't collide.
struct PngBandsTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("kestrava-bands-" + std::to_string(::getpid()));
    PngBandsTest() { fs::create_directories(folder); }
    ~PngBandsTest() override { fs::remove_all(folder); }
};

TEST_F(PngBandsTest, BandsGiveThePagesPixelsInOrder) {
    const art::Image page = art_test::testPage();
    const std::string file = (folder / "page.png").string();
    art::writePng(page, file);

    art_test::Gathered read;
    std::string error;
    ASSERT_TRUE(art::readPngBands(file, 64, art_test::gatherInto(read), error)) << error;
    // 64 + 64 + 22 rows make up the page's 150, with no gap or overlap.
    EXPECT_EQ(read.bands, (std::vector<std::pair<int, int>>{{0, 64}, {64, 64}, {128, 22}}));
    EXPECT_EQ(read.image.width, page.width);
    EXPECT_EQ(read.image.height, page.height);
    EXPECT_TRUE(read.image.rgba == page.rgba);
}

TEST_F(PngBandsTest, ABrokenPageOrAStoppedReadingFailsNamingTheFile) {
    // This reader accepts everything, so the first two failures below can only come from the
    // files.
    art::PngBandReader reader;
    reader.begin = [](int, int) { return true; };
    reader.band = [](int, int, const std::uint8_t*) { return true; };
    std::string error;
    const std::string missing = (folder / "missing.png").string();
    EXPECT_FALSE(art::readPngBands(missing, 64, reader, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    const std::string truncated = (folder / "truncated.png").string();
    art::writePng(art::Image(300, 300), truncated);
    // A PNG's signature and header chunk take 33 bytes, so the size is still readable at 80 and
    // the reading fails further on.
    fs::resize_file(truncated, 80);
    error.clear();
    EXPECT_FALSE(art::readPngBands(truncated, 64, reader, error));
    EXPECT_NE(error.find(truncated), std::string::npos) << error;

    const std::string good = (folder / "good.png").string();
    // 200 rows make four bands (64, 64, 64 and 8), so stopping at the second leaves two that must
    // not arrive.
    art::writePng(art::Image(8, 200), good);
    int bands = 0;
    // Replaces only the band callback; begin still accepts the page. The counter is captured by
    // reference, so it must outlive the reading.
    reader.band = [&](int, int, const std::uint8_t*) { return ++bands < 2; };
    error.clear();
    EXPECT_FALSE(art::readPngBands(good, 64, reader, error));
    EXPECT_EQ(bands, 2) << "no band after the reader said stop";
}

}  // namespace
