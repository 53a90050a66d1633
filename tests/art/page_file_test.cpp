// The atlas page file: what the baker writes reads back as the same pixels, band by band, a PNG page
// reads through the same call, and a damaged file fails naming the file instead of giving a page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "atlas/page_file.h"
#include "tests/art/band_reading.h"
#include "tools/art/image.h"

namespace fs = std::filesystem;

namespace {

// Stream buffer iterators take the bytes raw, where formatted reading would skip whitespace. A
// file that can't be opened gives an empty string, not an error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the file
// can be read straight after.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Each test builds its own fixture, so it starts with a fresh folder that is gone again
// afterwards. The process id in the name keeps test processes running side by side out of each
// other's files.
struct PageFileTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("kestrava-page-file-" + std::to_string(::getpid()));
    PageFileTest() { fs::create_directories(folder); }
    ~PageFileTest() override { fs::remove_all(folder); }

};

TEST_F(PageFileTest, APageReadsBackBandByBandWithTheSamePixelsInEitherFormat) {
    const art::Image page = art_test::testPage();
    const std::string zst = (folder / (std::string("page") + art::kPageExtension)).string();
    const std::string png = (folder / "page.png").string();
    art::writePage(page, zst);
    art::writePng(page, png);
    for (const auto& file : {zst, png}) {
        SCOPED_TRACE(file);
        art_test::Gathered got;
        std::string error;
        ASSERT_TRUE(art::readPageBands(file, 64, art_test::gatherInto(got), error)) << error;
        // The page is 150 rows high: two full bands of 64 make 128, and the last holds the other
        // 22.
        EXPECT_EQ(got.bands, (std::vector<std::pair<int, int>>{{0, 64}, {64, 64}, {128, 22}}));
        EXPECT_EQ(got.image.width, page.width);
        EXPECT_EQ(got.image.height, page.height);
        // Compares all 37 * 150 * 4 = 22200 bytes, so the colour under fully transparent pixels
        // has to survive too.
        EXPECT_TRUE(got.image.rgba == page.rgba);
        EXPECT_TRUE(art::readPage(file).rgba == page.rgba);
    }
    // Most of a page is empty space between pictures: it takes next to nothing.
    const art::Image empty(256, 256);
    // Replaces the page written above. The picture holds 256 * 256 * 4 = 262144 bytes, so the file
    // has to stay under 2621.
    art::writePage(empty, zst);
    EXPECT_LT(fs::file_size(zst), empty.rgba.size() / 100);
    EXPECT_TRUE(art::readPage(zst).rgba == empty.rgba);
}

TEST_F(PageFileTest, ADamagedPageFailsNamingTheFile) {
    const fs::path good = folder / (std::string("good") + art::kPageExtension);
    art::writePage(art_test::testPage(), good.string());
    const std::string bytes = bytesOf(good);
    art::writePng(art_test::testPage(), (folder / "p.png").string());
    const std::string png = bytesOf(folder / "p.png");
    auto withSize = [&](std::uint32_t w) {
        std::string b = bytes;
        // Puts the width in bytes 8 to 11, lowest byte first: 38 becomes 26 00 00 00 in hex. The
        // "cut inside the size frame" case ends after byte 9, halfway through these four.
        for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<char>(w >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::function<std::string()> content;  // null: no file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [] { return std::string(); }},
        {"a PNG under the page's name", [&] { return png; }},
        {"cut short", [&] { return bytes.substr(0, bytes.size() / 2); }},
        {"cut inside the size frame", [&] { return bytes.substr(0, 10); }},
        {"a width that the pixels do not fill", [&] { return withSize(38); }},
        {"a width of zero", [&] { return withSize(0); }},
        {"a width beyond any page", [&] { return withSize(1u << 30); }},
        {"something after the page", [&] { return bytes + "trailing"; }},
        {"damaged pixels", [&] {
             std::string b = bytes;
             // Inverts bytes 40 to 79, or up to the end of a shorter file; the size bytes before
             // them stay intact.
             for (std::size_t i = 40; i < b.size() && i < 80; ++i) b[i] = static_cast<char>(~b[i]);
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / (std::string("broken") + art::kPageExtension);
        // Every case uses the same path, so the last one's file has to go first, or a case without
        // content would find it.
        fs::remove(file);
        if (c.content) writeBytes(file, c.content());
        art_test::Gathered got;
        std::string error;
        // The two calls report failure differently: this one returns false and fills in the
        // message, while readPage throws.
        EXPECT_FALSE(art::readPageBands(file.string(), 64, art_test::gatherInto(got), error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_THROW(art::readPage(file.string()), std::runtime_error);
    }
}

TEST_F(PageFileTest, NoBandComesAfterTheReaderSaysStop) {
    const std::string file = (folder / (std::string("page") + art::kPageExtension)).string();
    art::writePage(art_test::testPage(), file);
    art::PngBandReader reader;
    reader.begin = [](int, int) { return true; };
    int bands = 0;
    // True for the first band, false for the second. The page has three at 64 rows each, so a
    // count of 2 shows the third was held back.
    reader.band = [&](int, int, const std::uint8_t*) { return ++bands < 2; };
    std::string error;
    EXPECT_FALSE(art::readPageBands(file, 64, reader, error));
    EXPECT_EQ(bands, 2);
    reader.begin = [](int, int) { return false; };
    // Start the count again, so that 0 shows a refusal in begin keeps back even the first band.
    bands = 0;
    EXPECT_FALSE(art::readPageBands(file, 64, reader, error));
    EXPECT_EQ(bands, 0);
}

}  // namespace
