// The art baker: broken art stops the build with a message naming the file; good art lands in the
// atlas at every scale, each frame on a page, where the index says, with the picture's own pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "atlas/atlas_index.h"
#include "tools/art/baker.h"
#include "tools/art/pack.h"

namespace fs = std::filesystem;

namespace {

// The fixtures are copied before a test changes them, so the source tree keeps its own.
const fs::path kFixtures = fs::path(KESTRAVA_SOURCE_DIR) / "tests/art/fixtures/good";

// The process id keeps test processes that run at the same time apart. An old folder of the same
// name is emptied first, as a cached atlas left in it would change what a bake has to do.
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

// The members are built in the order declared, so root must stay above art and out, which are made
// from it. A parameterised test's name holds a slash, which makes its root a folder within a
// folder; create_directories makes both.
struct BakerTest : ::testing::Test {
    fs::path root = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path art = root / "art";
    fs::path out = root / "atlas";
    // Root has to exist by now: copy makes the folder art itself, but not the folders above it.
    BakerTest() { fs::copy(kFixtures, art, fs::copy_options::recursive); }
    ~BakerTest() override { fs::remove_all(root); }
    // Scales and page size stay at the baker's defaults, which the tests expect to give 0.5 and
    // 1.0. A second call in the same test bakes over the first one's output, and that is how the
    // rebake tests work.
    art::BakeReport bakeIt() {
        art::BakeOptions o;
        o.artFolder = art.string();
        o.outFolder = out.string();
        o.contactSheet = (root / "sheet.png").string();
        return art::bake(o);
    }
};

// Without page groups every family has pages of its own; grouped, the sprites and the font share.
class BakeLayoutTest : public BakerTest, public ::testing::WithParamInterface<const char*> {};

// Nothing is taken from the bake's memory beyond its report: index and pages are read back from
// the output folder, so the files themselves are tested.
TEST_P(BakeLayoutTest, PacksEveryFrameAtBothScalesWithThePicturesOwnPixels) {
    const std::string pagesJson = GetParam();
    if (!pagesJson.empty()) writeFile(art / "pages.json", pagesJson);
    // A family in no group forms a group under its own name. The backgrounds are left out of
    // "play", so they keep their own pages in both runs.
    auto groupOf = [&](const std::string& family) {
        return !pagesJson.empty() && (family == "sprites" || family == "fonts") ? std::string("play") : family;
    };
    const auto report = bakeIt();
    // Four pictures with 1, 3, 1 and 2 frames make seven frames. A picture counts once here, not
    // once per scale.
    EXPECT_EQ(report.pictures, 4);
    EXPECT_EQ(report.frames, 7);
    EXPECT_TRUE(report.warnings.empty());
    // The size is that of one frame at scale 1. At 0.5 the font's 20 x 30 must come out as 10 x
    // 15.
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
            // Pages are kept in the index's order, because a frame's page number is used as a
            // position in both lists.
            pages.push_back(art::readPage((out / art::scaleFolderName(scale) / pg.file).string()));
            EXPECT_EQ(pages.back().width, pg.width);
            EXPECT_EQ(pages.back().height, pg.height);
        }
        for (const auto& want : wants) {
            SCOPED_TRACE(want.name);
            const auto* pic = index.find(want.name);
            // ASSERT rather than EXPECT: a missing picture must end the test here, before the null
            // pointer is used.
            ASSERT_NE(pic, nullptr);
            ASSERT_EQ(pic->frames.size(), want.frames);
            for (const auto& f : pic->frames) {
                EXPECT_EQ(f.w, std::lround(want.w * scale));
                EXPECT_EQ(f.h, std::lround(want.h * scale));
                // This has to stop the test too, since the lines below use the page number to
                // reach into pages.
                ASSERT_LT(f.page, static_cast<int>(pages.size()));
                EXPECT_LE(f.x + f.w, pages[f.page].width);
                EXPECT_LE(f.y + f.h, pages[f.page].height);
            }
        }
        // Families keep to their group's pages.
        for (const auto& [name, pic] : index.pictures)
            for (const auto& f : pic.frames) EXPECT_EQ(index.pages[f.page].group, groupOf(pic.family)) << name;
        // Sharing a group does not prove sharing a page, so the page numbers are compared as well.
        // The page's file takes its name from the group, not from a family.
        if (!pagesJson.empty()) {
            EXPECT_EQ(index.find("sTestDuo")->frames[0].page, index.find("fontTest")->frames[0].page);
            EXPECT_EQ(index.pages[index.find("fontTest")->frames[0].page].file, "play-0.rgba.zst");
        }
        EXPECT_TRUE(index.find("bTestStripes")->wraps);
        EXPECT_FALSE(index.find("sTestDuo")->wraps);

        // Reads a pixel counted from the frame's own corner, and packs it with red in the top byte
        // and alpha in the lowest, so the constants below read as RRGGBBAA.
        auto px = [&](const art::AtlasFrame& f, int x, int y) {
            const auto* p = pages[f.page].at(f.x + x, f.y + y);
            return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        };
        const auto& duo = index.find("sTestDuo")->frames[0];
        // The samples lie a little inside the left and right edges, where smoothing at the edge
        // does not reach. At scale 1 they are x = 2 and x = 37 of 40, at 0.5 x = 2 and x = 17 of
        // 20.
        EXPECT_EQ(px(duo, 2, duo.h / 2), 0xFF0000FFu);
        EXPECT_EQ(px(duo, duo.w - 3, duo.h / 2), 0x0000FFFFu);
        const auto& anim = index.find("sTestAnim")->frames;
        // A different colour in the middle of each frame shows that the frames kept their order:
        // red, green, blue.
        EXPECT_EQ(px(anim[0], anim[0].w / 2, anim[0].h / 2), 0xFF0000FFu);
        EXPECT_EQ(px(anim[1], anim[1].w / 2, anim[1].h / 2), 0x00FF00FFu);
        EXPECT_EQ(px(anim[2], anim[2].w / 2, anim[2].h / 2), 0x0000FFFFu);
        // The mask keeps the alpha byte alone; the colour under a transparent pixel does not
        // matter.
        EXPECT_EQ(px(anim[0], 0, 0) & 0xFF, 0u) << "the disc's corner is transparent";

        // The tiled background's border repeats its far edge, so its seam filters without a line.
        const auto& bg = index.find("bTestStripes")->frames[0];
        // One row above the frame is still on the page, because the frame is packed with a border
        // around it.
        const auto* above = pages[bg.page].at(bg.x + 3, bg.y - 1);
        EXPECT_EQ(above[0], 255);
        EXPECT_EQ(above[1], 0) << "the row above the top is the magenta bottom row";
        EXPECT_EQ(above[2], 255);
    }
    // The size is a rough sign that the contact sheet was drawn; its content is not checked.
    EXPECT_GT(fs::file_size(root / "sheet.png"), 1000u);
}

// Test names may not hold the JSON's quotes and braces, so a word is chosen by whether the
// parameter has a first character.
INSTANTIATE_TEST_SUITE_P(Baker, BakeLayoutTest,
                         ::testing::Values("", R"({"groups": {"play": ["sprites", "fonts"]}})"),
                         [](const auto& info) { return std::string(info.param[0] ? "Grouped" : "FamilyByFamily"); });

TEST_F(BakerTest, RebakesOnlyTheFamiliesThatChanged) {
    // The first bake finds no earlier atlas and draws all three families: sprites, backgrounds and
    // fonts. The second finds the same art and draws none.
    EXPECT_EQ(bakeIt().rebaked.size(), 3u);
    EXPECT_TRUE(bakeIt().rebaked.empty());

    // The new picture keeps the name and the 40 x 40 size, so the change can be seen in the file's
    // content but not in the manifest.
    writeFile(art / "sprites/sTestDuo.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#00ff00"/></svg>)");
    const auto report = bakeIt();
    ASSERT_EQ(report.rebaked, std::vector<std::string>{"sprites"});
    for (double scale : {0.5, 1.0}) {
        const auto folder = out / art::scaleFolderName(scale);
        const auto index = art::AtlasIndex::load(folder.string());
        ASSERT_NE(index.find("bTestStripes"), nullptr) << "the cached family is still listed";
        const auto& duo = index.find("sTestDuo")->frames[0];
        const auto page = art::readPage((folder / index.pages[duo.page].file).string());
        // Byte 1 is green, which neither the red nor the blue of the old picture has.
        EXPECT_EQ(page.at(duo.x + 1, duo.y + 1)[1], 255) << "the changed picture has its new pixels";
        for (const auto& pg : index.pages) EXPECT_TRUE(fs::exists(folder / pg.file)) << pg.file;
    }
}

// The atlas a bake from scratch makes of the same art, file for file.
void expectSameAtlas(const fs::path& a, const fs::path& b) {
    // Bare file names let two folders be compared, and the set sorts them, as a directory is
    // walked in no fixed order.
    auto listing = [](const fs::path& folder) {
        std::set<std::string> files;
        for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().filename().string());
        return files;
    };
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (double scale : {0.5, 1.0}) {
        SCOPED_TRACE(scale);
        const auto fa = a / art::scaleFolderName(scale), fb = b / art::scaleFolderName(scale);
        // ASSERT leaves this helper but not the test that called it, and it compiles here because
        // the helper returns void. Without equal listings the loop below would open files that one
        // side lacks.
        ASSERT_EQ(listing(fa), listing(fb));
        // EXPECT_TRUE on the comparison makes a failure print the file's name instead of the bytes
        // of two packed pages.
        for (const auto& name : listing(fa)) EXPECT_TRUE(bytes(fa / name) == bytes(fb / name)) << name;
    }
}

// The three steps share one output folder and must run in this order, since each starts from the
// atlas that the step before left. After each, the result must equal a bake that had nothing to
// reuse.
TEST_F(BakerTest, LaysOutAGroupAfreshFromTheLastBakesPixelsAsABakeFromScratchWould) {
    writeFile(art / "pages.json", R"({"groups": {"play": ["sprites", "fonts"]}})");
    bakeIt();
    // Bakes the art as it stands at the moment of the call. The folder is removed first, or the
    // second and third calls would find the pixels of the one before and no longer be from
    // scratch.
    auto fromScratch = [&] {
        art::BakeOptions o;
        o.artFolder = art.string();
        o.outFolder = (root / "scratch").string();
        fs::remove_all(o.outFolder);
        art::bake(o);
        return root / "scratch";
    };
    {
        SCOPED_TRACE("a picture of the group changed");
        writeFile(art / "sprites/sTestDuo.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#00ff00"/></svg>)");
        const auto report = bakeIt();
        // Two lists are kept apart here: rebaked holds families whose pictures were drawn again,
        // repacked holds page groups laid out again. One changed sprite draws one family, but
        // moves the whole group that shares its pages.
        EXPECT_EQ(report.rebaked, std::vector<std::string>{"sprites"}) << "the font is not rasterised again";
        EXPECT_EQ(report.repacked, std::vector<std::string>{"play"});
        expectSameAtlas(out, fromScratch());
    }
    {
        SCOPED_TRACE("the group's order changed");
        // No picture changes, only the order in the list. As the order decides the layout, the
        // pages must be made again from pixels already drawn.
        writeFile(art / "pages.json", R"({"groups": {"play": ["fonts", "sprites"]}})");
        const auto report = bakeIt();
        EXPECT_TRUE(report.rebaked.empty());
        EXPECT_EQ(report.repacked, std::vector<std::string>{"play"});
        expectSameAtlas(out, fromScratch());
    }
    {
        SCOPED_TRACE("the group is gone");
        fs::remove(art / "pages.json");
        const auto report = bakeIt();
        EXPECT_TRUE(report.rebaked.empty());
        // Both families now fall back to groups of their own, in an order this test leaves open,
        // hence the sets. The backgrounds had their own pages before and are not repacked.
        EXPECT_EQ(std::set<std::string>(report.repacked.begin(), report.repacked.end()),
                  (std::set<std::string>{"sprites", "fonts"}));
        expectSameAtlas(out, fromScratch());
        EXPECT_FALSE(fs::exists(out / "0.5/play-0.rgba.zst")) << "the group's pages are removed";
    }
    EXPECT_TRUE(bakeIt().repacked.empty());
}

// A group's families fill its pages in the order listed; a later picture that fits a hole of an
// earlier page joins it.
struct FillOrder {
    const char* name;
    const char* groups;
    const char* firstPage;   // a picture the first page holds
    const char* notOnFirst;  // one it does not
};

class FillOrderTest : public BakerTest, public ::testing::WithParamInterface<FillOrder> {};

// The same art is baked with the list in two orders, and the picture that held the first page in
// one must be off it in the other.
TEST_P(FillOrderTest, FillsPagesInTheListedOrder) {
    writeFile(art / "dots/manifest.json", R"({"sprites":[{"name":"sTestDot","file":"sTestDot.svg","width":4,"height":4}]})");
    writeFile(art / "dots/sTestDot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#fff"/></svg>)");
    writeFile(art / "pages.json", GetParam().groups);
    art::BakeOptions o;
    o.artFolder = art.string();
    o.outFolder = out.string();
    o.scales = {1.0};
    // With two pixels of border on every side the picture takes 44 and a font frame 24, and 44 +
    // 24 = 68 is over 64. Without borders 40 + 20 = 60 would fit, so the sizes here depend on the
    // border. The dot takes 8, and 44 + 8 = 52 fits.
    o.pageSize = 64;  // room for the 40 x 40 picture or the font, not both
    art::bake(o);
    const auto index = art::AtlasIndex::load((out / "1.0").string());
    // Looking at the first frame is enough, because the loop at the end checks that a picture's
    // frames share one page.
    auto fileOf = [&](const char* picture) { return index.pages[index.find(picture)->frames[0].page].file; };
    EXPECT_EQ(fileOf(GetParam().firstPage), "play-0.rgba.zst");
    EXPECT_NE(fileOf(GetParam().notOnFirst), "play-0.rgba.zst");
    // The dots come last in the list, when a second page has been started, so the packer has to go
    // back to an earlier page for this to hold.
    EXPECT_EQ(fileOf("sTestDot"), "play-0.rgba.zst") << "the dot fills a hole of the first page";
    for (const auto& [name, pic] : index.pictures)
        for (const auto& f : pic.frames) EXPECT_EQ(f.page, pic.frames[0].page) << name << ": frames on one page";
}

INSTANTIATE_TEST_SUITE_P(
    Baker, FillOrderTest,
    ::testing::Values(FillOrder{"SpritesFirst", R"({"groups": {"play": ["sprites", "fonts", "dots"]}})", "sTestDuo", "fontTest"},
                      FillOrder{"FontFirst", R"({"groups": {"play": ["fonts", "sprites", "dots"]}})", "fontTest", "sTestDuo"}),
    [](const auto& info) { return std::string(info.param.name); });

// A group's last page holds only what its full pages left over: it is packed tight, not spread
// over a whole page's board (a page costs its whole size in memory).
TEST_F(BakerTest, PacksAGroupsLastPageTight) {
    std::string manifest = R"({"sprites":[)";
    int framePixels = 0;
    for (int i = 0; i < 12; ++i) {
        // The sides run from 8 to 74 in steps of 6, a mix of sizes that cannot be laid out as a
        // plain grid.
        const int side = 8 + 6 * i;
        const std::string name = "sTestBox" + std::to_string(i);
        manifest += std::string(i ? "," : "") + R"({"name":")" + name + R"(","file":")" + name + R"(.svg","width":)" +
                    std::to_string(side) + R"(,"height":)" + std::to_string(side) + "}";
        writeFile(art / "boxes" / (name + ".svg"),
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(side) + R"(" height=")" +
                      std::to_string(side) + R"("><rect width="100%" height="100%" fill="#fff"/></svg>)");
        // The border lies on both sides, so a side grows by 4: the smallest box counts as 12 x 12
        // = 144 pixels. All twelve add up to 29448.
        framePixels += (side + 4) * (side + 4);  // each frame in its border of two pixels
    }
    writeFile(art / "boxes/manifest.json", manifest + "]}");
    writeFile(art / "pages.json", R"({"groups": {"boxes": ["boxes"]}})");
    art::BakeOptions o;
    o.artFolder = art.string();
    o.outFolder = out.string();
    o.scales = {1.0};
    // Side by side the bordered boxes are 540 pixels wide, so one page has room for all of them,
    // and the page of sTestBox0 is the group's last.
    o.pageSize = 1024;
    art::bake(o);
    const auto index = art::AtlasIndex::load((out / "1.0").string());
    const auto& page = index.pages[index.find("sTestBox0")->frames[0].page];
    // Near a square of the frames' area, not a strip along the page's top.
    EXPECT_LE(page.width * page.height, 2 * framePixels) << page.width << " x " << page.height;
    // The area alone would let a strip through: one row of 540 x 78 is 42120 pixels, under the
    // limit of 58896. The longest side may be at most about 343, which that row breaks.
    EXPECT_LE(std::max(page.width, page.height), 2 * std::sqrt(framePixels)) << page.width << " x " << page.height;
}

// An unknown family in a group does not stop the bake, unlike the cases of BrokenArtTest. The
// warning must give both the path of pages.json and the name in quotes, so that the entry can be
// found.
TEST_F(BakerTest, APageGroupNamingNoFamilyIsAWarning) {
    writeFile(art / "pages.json", R"({"groups": {"play": ["sprites", "fonts", "nowhere"]}})");
    const auto report = bakeIt();
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find((art / "pages.json").string()), std::string::npos) << report.warnings[0];
    EXPECT_NE(report.warnings[0].find("\"nowhere\""), std::string::npos) << report.warnings[0];
}

// One way to spoil the good art. The function gets the test's own copy, after the fixture has
// filled it, and namedFile is the file that the error has to point to.
struct BrokenArt {
    const char* name;
    std::function<void(const fs::path& art)> breakIt;
    const char* namedFile;  // relative to the art folder
};

class BrokenArtTest : public BakerTest, public ::testing::WithParamInterface<BrokenArt> {};

TEST_P(BrokenArtTest, StopsWithAMessageNamingTheFile) {
    GetParam().breakIt(art);
    try {
        // Another type of exception would pass the handler below and be reported by gtest as a
        // failure, so the error must be a BakeError.
        bakeIt();
        FAIL() << "the bake went through";
    } catch (const art::BakeError& e) {
        // The message is searched for the path as text, so both must be written the same way: the
        // art folder as given in the options, then the file, in normal form.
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
                      // An SVG without a row is an error too, as SvgWithNoRow shows. Left in
                      // place, these two could be named in the message instead of sGone.svg.
                      fs::remove(a / "sprites/sTestDuo.svg");
                      fs::remove(a / "sprites/sTestAnim.svg");
                  },
                  "sprites/sGone.svg"},
        BrokenArt{"RowNamingNoFile",
                  [](const fs::path& a) {
                      // With no "file" in the row there is no picture to name, so the message has
                      // to name the manifest.
                      writeFile(a / "backgrounds/manifest.json", R"({"sprites":[{"name":"bTestStripes","width":64,"height":64}]})");
                  },
                  "backgrounds/manifest.json"},
        BrokenArt{"SvgWithNoRow",
                  [](const fs::path& a) {
                      // The SVG is well formed and the manifest beside it is untouched, which
                      // leaves the missing row as the reason to stop.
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
                      // The second row points to an SVG that exists and has the stated size, so
                      // the name, which the sprites family uses already, is all that is wrong.
                      writeFile(a / "backgrounds/manifest.json",
                                R"({"sprites":[{"name":"bTestStripes","file":"bTestStripes.svg","width":64,"height":64},
                                               {"name":"sTestDuo","file":"bTestStripes.svg","width":64,"height":64}]})");
                  },
                  "backgrounds/manifest.json"},
        BrokenArt{"MalformedManifest", [](const fs::path& a) { writeFile(a / "sprites/manifest.json", "{\"sprites\": ["); },
                  "sprites/manifest.json"},
        BrokenArt{"MalformedPageGroups", [](const fs::path& a) { writeFile(a / "pages.json", R"({"groups": {"play": [)"); },
                  "pages.json"},
        BrokenArt{"PageGroupThatIsNoList",
                  [](const fs::path& a) { writeFile(a / "pages.json", R"({"groups": {"play": "sprites"}})"); }, "pages.json"},
        BrokenArt{"FamilyInTwoPageGroups",
                  [](const fs::path& a) {
                      // A family's frames go to the pages of one group, so a family listed under
                      // both "play" and "menus" has no single place.
                      writeFile(a / "pages.json", R"({"groups": {"play": ["sprites"], "menus": ["fonts", "sprites"]}})");
                  },
                  "pages.json"},
        BrokenArt{"PageGroupNamedLikeAFamilyOutsideIt",
                  [](const fs::path& a) { writeFile(a / "pages.json", R"({"groups": {"fonts": ["sprites"]}})"); },
                  "pages.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages: every rectangle placed, none overlapping, none off its page, oversized ones alone.
TEST(PackRects, PlacesEveryRectangleOnAPageWithoutOverlap) {
    std::vector<art::PackRect> rects;
    // The remainders spread the sizes over 8 to 97 wide and 8 to 127 high, the same in every run,
    // so a failure can be repeated.
    for (int i = 0; i < 300; ++i) rects.push_back({8 + (i * 37) % 90, 8 + (i * 53) % 120});
    // These two are longer than the 512 page in one direction each, the first in width and the
    // second in height.
    rects.push_back({700, 40});
    rects.push_back({40, 700});
    rects.push_back({1500, 300});  // wider than a page
    // Page and position are written into the rectangles passed in, and their order is kept, so
    // rects.back() is still the 1500 x 300 one below.
    const auto pages = art::packRects(rects, 512, 512);
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        ASSERT_GE(r.page, 0);
        ASSERT_LT(r.page, static_cast<int>(pages.size()));
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // The limit is the page's own size and not 512, as a page made for an oversized rectangle
        // is larger than that.
        EXPECT_LE(r.x + r.w, pages[r.page].width);
        EXPECT_LE(r.y + r.h, pages[r.page].height);
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const auto& o = rects[j];
            // Two rectangles are apart if they are on different pages or one ends before the other
            // begins, across or down. With >= they may touch: one from 0 to 8 and the next from 8
            // on do not overlap.
            const bool apart = o.page != r.page || o.x >= r.x + r.w || r.x >= o.x + o.w || o.y >= r.y + r.h ||
                               r.y >= o.y + o.h;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    const auto& big = rects.back();
    EXPECT_EQ(pages[big.page].width, 1500);
    EXPECT_EQ(pages[big.page].height, 300);
    // The loop stops one short of the end, since the last rectangle would be compared with itself.
    for (std::size_t i = 0; i + 1 < rects.size(); ++i) EXPECT_NE(rects[i].page, big.page);
}

// A page takes a set of rectangles whole or not at all: a set that does not fit leaves no trace.
TEST(PageFill, TakesASetWholeOrNotAtAll) {
    art::PageFill fill(64, 64);
    std::vector<art::PackRect> first{{40, 40}};
    // The second argument is the page number that place writes into the rectangles it accepts.
    ASSERT_TRUE(fill.place(first, 3));
    EXPECT_EQ(first[0].page, 3);
    std::vector<art::PackRect> tooBig{{20, 20}, {30, 30}};  // the 30 x 30 has no room beside the 40 x 40
    // The 20 x 20 fits, as 40 + 20 = 60, but the 30 x 30 would need 70 of 64. Both must keep page
    // -1, so the one that had room is not left marked as placed.
    EXPECT_FALSE(fill.place(tooBig, 3));
    EXPECT_EQ(tooBig[0].page, -1);
    EXPECT_EQ(tooBig[1].page, -1);
    // Had the 20 x 20 stayed beside the first square, the width would be 60 by now.
    EXPECT_EQ(fill.extent().width, 40) << "the refused set took no room";
    // The room the refused 20 x 20 would have taken is still there: three of them fit.
    std::vector<art::PackRect> strip{{20, 20}, {20, 20}, {20, 20}};
    ASSERT_TRUE(fill.place(strip, 3));
    // Squares from both calls are checked together, because the second call must also keep clear
    // of what the first one placed.
    std::vector<art::PackRect> all = first;
    all.insert(all.end(), strip.begin(), strip.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_LE(all[i].x + all[i].w, 64);
        EXPECT_LE(all[i].y + all[i].h, 64);
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_TRUE(all[j].x >= all[i].x + all[i].w || all[i].x >= all[j].x + all[j].w || all[j].y >= all[i].y + all[i].h ||
                        all[i].y >= all[j].y + all[j].h)
                << i << " overlaps " << j;
    }
    // The extent ends at the outermost edge of what was placed, not at the page's 64. A small
    // square beside the big one gives 40 + 20 = 60 across; one below it, or three stacked beside
    // it, gives 60 down.
    EXPECT_EQ(fill.extent().width, 60);
    EXPECT_EQ(fill.extent().height, 60);
}

}  // namespace
