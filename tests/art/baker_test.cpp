// The art baker: broken art stops the build with a message naming the file; good art lands in the
// atlas at every scale, each frame on a page, where the index says, with the picture's own pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "tools/art/atlas_index.h"
#include "tools/art/baker.h"
#include "tools/art/pack.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KESTRAVA_SOURCE_DIR) / "tests/art/fixtures/good";

fs::path freshFolder(const std::string& name) {
    auto p = fs::temp_directory_path() / ("kestrava-art-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

struct BakerTest : ::testing::Test {
    fs::path root = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path art = root / "art";
    fs::path out = root / "atlas";
    BakerTest() { fs::copy(kFixtures, art, fs::copy_options::recursive); }
    ~BakerTest() override { fs::remove_all(root); }
    art::BakeReport bakeIt() {
        art::BakeOptions o;
        o.artFolder = art.string();
        o.outFolder = out.string();
        o.contactSheet = (root / "sheet.png").string();
        return art::bake(o);
    }
};

TEST_F(BakerTest, PacksEveryFrameAtBothScalesWithThePicturesOwnPixels) {
    const auto report = bakeIt();
    EXPECT_EQ(report.pictures, 4);
    EXPECT_EQ(report.frames, 7);
    EXPECT_TRUE(report.warnings.empty());
    struct Want {
        const char* name;
        std::size_t frames;
        double w, h;
    };
    const Want wants[] = {
        {"sTestDuo", 1, 40, 40}, {"sTestAnim", 3, 20, 20}, {"bTestStripes", 1, 64, 64}, {"fontTest", 2, 20, 30}};
    for (double scale : {0.5, 1.0}) {
        SCOPED_TRACE(scale);
        const auto index = art::AtlasIndex::load((out / art::scaleFolderName(scale)).string());
        EXPECT_DOUBLE_EQ(index.scale, scale);
        std::vector<art::Image> pages;
        for (const auto& pg : index.pages) {
            pages.push_back(art::readPng((out / art::scaleFolderName(scale) / pg.file).string()));
            EXPECT_EQ(pages.back().width, pg.width);
            EXPECT_EQ(pages.back().height, pg.height);
        }
        for (const auto& want : wants) {
            SCOPED_TRACE(want.name);
            const auto* pic = index.find(want.name);
            ASSERT_NE(pic, nullptr);
            ASSERT_EQ(pic->frames.size(), want.frames);
            for (const auto& f : pic->frames) {
                EXPECT_EQ(f.w, std::lround(want.w * scale));
                EXPECT_EQ(f.h, std::lround(want.h * scale));
                ASSERT_LT(f.page, static_cast<int>(pages.size()));
                EXPECT_LE(f.x + f.w, pages[f.page].width);
                EXPECT_LE(f.y + f.h, pages[f.page].height);
            }
        }
        // Families keep to their own pages.
        for (const auto& [name, pic] : index.pictures)
            for (const auto& f : pic.frames) EXPECT_EQ(index.pages[f.page].group, pic.family) << name;
        EXPECT_TRUE(index.find("bTestStripes")->wraps);
        EXPECT_FALSE(index.find("sTestDuo")->wraps);

        auto px = [&](const art::AtlasFrame& f, int x, int y) {
            const auto* p = pages[f.page].at(f.x + x, f.y + y);
            return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        };
        const auto& duo = index.find("sTestDuo")->frames[0];
        EXPECT_EQ(px(duo, 2, duo.h / 2), 0xFF0000FFu);
        EXPECT_EQ(px(duo, duo.w - 3, duo.h / 2), 0x0000FFFFu);
        const auto& anim = index.find("sTestAnim")->frames;
        EXPECT_EQ(px(anim[0], anim[0].w / 2, anim[0].h / 2), 0xFF0000FFu);
        EXPECT_EQ(px(anim[1], anim[1].w / 2, anim[1].h / 2), 0x00FF00FFu);
        EXPECT_EQ(px(anim[2], anim[2].w / 2, anim[2].h / 2), 0x0000FFFFu);
        EXPECT_EQ(px(anim[0], 0, 0) & 0xFF, 0u) << "the disc's corner is transparent";

        // The tiled background's border repeats its far edge, so its seam filters without a line.
        const auto& bg = index.find("bTestStripes")->frames[0];
        const auto* above = pages[bg.page].at(bg.x + 3, bg.y - 1);
        EXPECT_EQ(above[0], 255);
        EXPECT_EQ(above[1], 0) << "the row above the top is the magenta bottom row";
        EXPECT_EQ(above[2], 255);
    }
    EXPECT_GT(fs::file_size(root / "sheet.png"), 1000u);
}

TEST_F(BakerTest, RebakesOnlyTheFamiliesThatChanged) {
    EXPECT_EQ(bakeIt().rebaked.size(), 3u);
    EXPECT_TRUE(bakeIt().rebaked.empty());

    writeFile(art / "sprites/sTestDuo.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#00ff00"/></svg>)");
    const auto report = bakeIt();
    ASSERT_EQ(report.rebaked, std::vector<std::string>{"sprites"});
    for (double scale : {0.5, 1.0}) {
        const auto folder = out / art::scaleFolderName(scale);
        const auto index = art::AtlasIndex::load(folder.string());
        ASSERT_NE(index.find("bTestStripes"), nullptr) << "the cached family is still listed";
        const auto& duo = index.find("sTestDuo")->frames[0];
        const auto page = art::readPng((folder / index.pages[duo.page].file).string());
        EXPECT_EQ(page.at(duo.x + 1, duo.y + 1)[1], 255) << "the changed picture has its new pixels";
        for (const auto& pg : index.pages) EXPECT_TRUE(fs::exists(folder / pg.file)) << pg.file;
    }
}

struct BrokenArt {
    const char* name;
    std::function<void(const fs::path& art)> breakIt;
    const char* namedFile;  // relative to the art folder
};

class BrokenArtTest : public BakerTest, public ::testing::WithParamInterface<BrokenArt> {};

TEST_P(BrokenArtTest, StopsWithAMessageNamingTheFile) {
    GetParam().breakIt(art);
    try {
        bakeIt();
        FAIL() << "the bake went through";
    } catch (const art::BakeError& e) {
        const std::string named = (art / GetParam().namedFile).lexically_normal().string();
        EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Baker, BrokenArtTest,
    ::testing::Values(
        BrokenArt{"UnparsableSvg",
                  [](const fs::path& a) { writeFile(a / "sprites/sTestDuo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"); },
                  "sprites/sTestDuo.svg"},
        BrokenArt{"NotSvgAtAll", [](const fs::path& a) { writeFile(a / "backgrounds/bTestStripes.svg", "\x89PNG"); },
                  "backgrounds/bTestStripes.svg"},
        BrokenArt{"RowWithMissingFile",
                  [](const fs::path& a) {
                      writeFile(a / "sprites/manifest.json",
                                R"({"sprites":[{"name":"sGone","file":"sGone.svg","width":10,"height":10}]})");
                      fs::remove(a / "sprites/sTestDuo.svg");
                      fs::remove(a / "sprites/sTestAnim.svg");
                  },
                  "sprites/sGone.svg"},
        BrokenArt{"RowNamingNoFile",
                  [](const fs::path& a) {
                      writeFile(a / "backgrounds/manifest.json", R"({"sprites":[{"name":"bTestStripes","width":64,"height":64}]})");
                  },
                  "backgrounds/manifest.json"},
        BrokenArt{"SvgWithNoRow",
                  [](const fs::path& a) {
                      writeFile(a / "sprites/sStray.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
                  },
                  "sprites/sStray.svg"},
        BrokenArt{"SvgInAFolderWithoutManifest",
                  [](const fs::path& a) {
                      writeFile(a / "loose/sLoose.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
                  },
                  "loose/sLoose.svg"},
        BrokenArt{"NameInTwoFamilies",
                  [](const fs::path& a) {
                      writeFile(a / "backgrounds/manifest.json",
                                R"({"sprites":[{"name":"bTestStripes","file":"bTestStripes.svg","width":64,"height":64},
                                               {"name":"sTestDuo","file":"bTestStripes.svg","width":64,"height":64}]})");
                  },
                  "backgrounds/manifest.json"},
        BrokenArt{"MalformedManifest", [](const fs::path& a) { writeFile(a / "sprites/manifest.json", "{\"sprites\": ["); },
                  "sprites/manifest.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages: every rectangle placed, none overlapping, none off its page, oversized ones alone.
TEST(PackRects, PlacesEveryRectangleOnAPageWithoutOverlap) {
    std::vector<art::PackRect> rects;
    for (int i = 0; i < 300; ++i) rects.push_back({8 + (i * 37) % 90, 8 + (i * 53) % 120});
    rects.push_back({700, 40});
    rects.push_back({40, 700});
    rects.push_back({1500, 300});  // wider than a page
    const auto pages = art::packRects(rects, 512, 512);
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        ASSERT_GE(r.page, 0);
        ASSERT_LT(r.page, static_cast<int>(pages.size()));
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, pages[r.page].width);
        EXPECT_LE(r.y + r.h, pages[r.page].height);
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const auto& o = rects[j];
            const bool apart = o.page != r.page || o.x >= r.x + r.w || r.x >= o.x + o.w || o.y >= r.y + r.h ||
                               r.y >= o.y + o.h;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    const auto& big = rects.back();
    EXPECT_EQ(pages[big.page].width, 1500);
    EXPECT_EQ(pages[big.page].height, 300);
    for (std::size_t i = 0; i + 1 < rects.size(); ++i) EXPECT_NE(rects[i].page, big.page);
}

}  // namespace
