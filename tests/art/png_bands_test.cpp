// Atlas pages read a band of rows at a time: the same pixels as reading the whole page, bands that
// cover it once in order, and a clear failure on a broken page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "atlas/png_bands.h"
#include "tools/art/image.h"

namespace fs = std::filesystem;

namespace {

struct PngBandsTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("kestrava-bands-" + std::to_string(::getpid()));
    PngBandsTest() { fs::create_directories(folder); }
    ~PngBandsTest() override { fs::remove_all(folder); }
};

TEST_F(PngBandsTest, BandsGiveThePagesPixelsInOrder) {
    // Odd sizes, so the last band is short; transparent pixels keep their colour (the bleed).
    art::Image page(37, 150);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            auto* p = page.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 255 - x);
        }
    const std::string file = (folder / "page.png").string();
    art::writePng(page, file);

    art::Image read;
    std::vector<std::pair<int, int>> bands;
    art::PngBandReader reader;
    reader.begin = [&](int w, int h) {
        read = art::Image(w, h);
        return true;
    };
    reader.band = [&](int y, int rows, const std::uint8_t* rgba) {
        bands.emplace_back(y, rows);
        std::copy(rgba, rgba + static_cast<std::ptrdiff_t>(rows) * read.width * 4, read.at(0, y));
        return true;
    };
    std::string error;
    ASSERT_TRUE(art::readPngBands(file, 64, reader, error)) << error;
    EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 64}, {64, 64}, {128, 22}}));
    EXPECT_EQ(read.width, page.width);
    EXPECT_EQ(read.height, page.height);
    EXPECT_TRUE(read.rgba == page.rgba);
}

TEST_F(PngBandsTest, ABrokenPageOrAStoppedReadingFailsNamingTheFile) {
    art::PngBandReader reader;
    reader.begin = [](int, int) { return true; };
    reader.band = [](int, int, const std::uint8_t*) { return true; };
    std::string error;
    const std::string missing = (folder / "missing.png").string();
    EXPECT_FALSE(art::readPngBands(missing, 64, reader, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    const std::string truncated = (folder / "truncated.png").string();
    art::writePng(art::Image(300, 300), truncated);
    fs::resize_file(truncated, 80);
    error.clear();
    EXPECT_FALSE(art::readPngBands(truncated, 64, reader, error));
    EXPECT_NE(error.find(truncated), std::string::npos) << error;

    const std::string good = (folder / "good.png").string();
    art::writePng(art::Image(8, 200), good);
    int bands = 0;
    reader.band = [&](int, int, const std::uint8_t*) { return ++bands < 2; };
    error.clear();
    EXPECT_FALSE(art::readPngBands(good, 64, reader, error));
    EXPECT_EQ(bands, 2) << "no band after the reader said stop";
}

}  // namespace
