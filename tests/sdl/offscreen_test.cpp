// Off-screen rendering: a draw list becomes the pixels a player would see, through the window's own
// drawing code, with the view's offset and turn mapped exactly as the engine maps touches.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/draw_renderer.h"
#include "platform/sdl/offscreen.h"
#include "tools/art/baker.h"

namespace fs = std::filesystem;

namespace {

constexpr engine::Colour kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kYellow = 0xFFFF00,
                         kMagenta = 0xFF00FF, kClear = 0x102030;

class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("kestrava-offscreen-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        const fs::path art = fs::path(KESTRAVA_SOURCE_DIR) / "tests/art/fixtures/good";
        art::BakeOptions o;
        o.artFolder = art.string();
        o.outFolder = (folder_ / "atlas").string();
        art::bake(o);
        // The font metrics the label baker would write beside the atlas.
        fs::create_directories(folder_ / "text/fonts");
        std::ofstream(folder_ / "text/fonts/fonts.json")
            << R"({"fontTest": {"picture": "fontTest", "glyphs": "1-", "advance": [20, 24], "height": 30}})";
        sprites_ = new engine::SpriteLibrary;
        sprites_->loadManifestFolder(art.string());
    }
    static void TearDownTestSuite() {
        delete sprites_;
        fs::remove_all(folder_);
    }

    engine::DrawList list() {
        engine::DrawList l;
        l.clearColour = kClear;
        return l;
    }
    static engine::DrawCommand sprite(const char* name, double x, double y) {
        engine::DrawCommand c;
        c.type = engine::DrawCommand::Type::Sprite;
        c.sprite = sprites_->find(name);
        c.x = x;
        c.y = y;
        return c;
    }
    // A rectangle filled from corner to corner.
    static engine::DrawCommand filled(double x, double y, double x2, double y2, engine::Colour colour) {
        engine::DrawCommand c;
        c.type = engine::DrawCommand::Type::Rect;
        c.x = x, c.y = y, c.x2 = x2, c.y2 = y2;
        c.colour = colour;
        return c;
    }
    // Renders and reads the pixels back from the PNG, as a tool looking at the screenshot would.
    SDL_Surface* shoot(const engine::DrawList& l, int scale = 1) {
        sdl::OffscreenRenderer r(*sprites_, (folder_ / "atlas").string(), scale);
        const std::string file = (folder_ / "shot.png").string();
        EXPECT_TRUE(r.renderPng(l, file)) << r.error();
        EXPECT_TRUE(r.hasAtlas()) << r.error();
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        shots_.push_back(s);
        return s;
    }
    // The list drawn at 480 x 720 by SDL's software renderer, by SDL alone or with the renderer's
    // own drawing onto the surface's pixels.
    SDL_Surface* drawnBy(const engine::DrawList& l, bool ownDrawing) { return drawnBy(std::vector{l}, ownDrawing); }
    // The last of `frames`, drawn one after another by one renderer.
    SDL_Surface* drawnBy(const std::vector<engine::DrawList>& frames, bool ownDrawing) {
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
        EXPECT_NE(r, nullptr);
        {
            sdl::AtlasTextures atlas(r, *sprites_, art::AtlasIndex::load((folder_ / "atlas/0.5").string()));
            sdl::DrawListRenderer drawer(r, *sprites_, &atlas);
            if (ownDrawing) drawer.drawOnto(screen);
            for (const engine::DrawList& l : frames) {
                drawer.render(l, sdl::fitPort(480, 720, 480, 720));
                SDL_RenderPresent(r);
            }
        }
        SDL_DestroyRenderer(r);
        shots_.push_back(screen);
        return screen;
    }
    static engine::Colour at(SDL_Surface* s, double x, double y) {
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        if (ix < 0 || iy < 0 || ix >= s->w || iy >= s->h) return 0xDEADBEEF;
        return pixel(s, ix, iy) & 0xFFFFFF;
    }
    static Uint32 pixel(SDL_Surface* s, int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
    // How far apart two pixels' colour channels are, one channel (its shift) or the furthest.
    static int apart(Uint32 a, Uint32 b, int shift) {
        return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    static int apart(Uint32 a, Uint32 b) { return std::max({apart(a, b, 0), apart(a, b, 8), apart(a, b, 16)}); }
    ~OffscreenTest() override {
        for (auto* s : shots_) SDL_FreeSurface(s);
    }

    static inline fs::path folder_;
    static inline engine::SpriteLibrary* sprites_ = nullptr;
    std::vector<SDL_Surface*> shots_;
};

TEST_F(OffscreenTest, APictureLandsAtItsPlaceInItsColoursAndNothingElseIsDrawn) {
    auto l = list();
    l.commands.push_back(sprite("sTestDuo", 200, 300));  // display (100, 150), 20 x 20 around it
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 480);
    ASSERT_EQ(s->h, 720);
    EXPECT_EQ(at(s, 93, 150), kRed);
    EXPECT_EQ(at(s, 107, 150), kBlue);
    EXPECT_EQ(at(s, 93, 142), kRed);
    EXPECT_EQ(at(s, 107, 158), kBlue);
    for (auto [x, y] : {std::pair{86, 150}, {114, 150}, {100, 136}, {100, 164}, {0, 0}, {479, 719}, {300, 500}})
        EXPECT_EQ(at(s, x, y), kClear) << x << "," << y;
}

TEST_F(OffscreenTest, FramesMirroringTintAndAlphaShowInThePixels) {
    auto l = list();
    auto mirrored = sprite("sTestDuo", 200, 300);
    mirrored.xscale = -1;
    l.commands.push_back(mirrored);
    for (int f = 0; f < 3; ++f) {
        auto a = sprite("sTestAnim", 400 + 100 * f, 600);
        a.frame = f;
        l.commands.push_back(a);
    }
    auto tinted = sprite("sTestDuo", 200, 800);  // white tint is the picture; green tint kills red and blue
    tinted.colour = kGreen;
    l.commands.push_back(tinted);
    auto ghost = sprite("sTestDuo", 600, 800);
    ghost.alpha = 0;
    l.commands.push_back(ghost);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(at(s, 93, 150), kBlue);
    EXPECT_EQ(at(s, 107, 150), kRed);
    EXPECT_EQ(at(s, 200, 300), kRed);
    EXPECT_EQ(at(s, 250, 300), kGreen);
    EXPECT_EQ(at(s, 300, 300), kBlue);
    EXPECT_EQ(at(s, 93, 400), 0x000000u);
    EXPECT_EQ(at(s, 300, 400), kClear);
}

TEST_F(OffscreenTest, ShapesFillAndAddTheirColour) {
    auto l = list();
    engine::DrawCommand r;
    r.type = engine::DrawCommand::Type::Rect;
    r.x = 600;
    r.y = 800;
    r.x2 = 700;
    r.y2 = 900;
    r.colour = kBlue;
    l.commands.push_back(r);
    r.x = 650;
    r.x2 = 750;
    r.colour = kRed;
    r.blend = engine::Blend::Add;
    l.commands.push_back(r);
    engine::DrawCommand disc;  // display (312, 425), radius 10, added onto the blue
    disc.type = engine::DrawCommand::Type::Circle;
    disc.x = 624;
    disc.y = 850;
    disc.x2 = 20;
    disc.colour = 0x00FF00;
    disc.blend = engine::Blend::Add;
    l.commands.push_back(disc);
    engine::DrawCommand overlay = r;  // screen overlay: display pixels, whatever the view
    overlay.screen = true;
    overlay.blend = engine::Blend::Normal;
    overlay.x = 10;
    overlay.y = 10;
    overlay.x2 = 30;
    overlay.y2 = 30;
    overlay.colour = kGreen;
    l.commands.push_back(overlay);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(at(s, 303, 405), kBlue);
    EXPECT_EQ(at(s, 340, 425), kMagenta) << "red added onto blue";
    EXPECT_EQ(at(s, 370, 425), 0xFF2030u) << "red added onto the clear colour";
    EXPECT_EQ(at(s, 290, 425), kClear);
    EXPECT_EQ(at(s, 300, 455), kClear);
    EXPECT_EQ(at(s, 20, 20), kGreen);
    EXPECT_EQ(at(s, 312, 425), 0x00FFFFu) << "green added onto blue inside the disc";
    EXPECT_EQ(at(s, 312 + 6, 425 + 6), 0x00FFFFu);
    EXPECT_EQ(at(s, 312 + 8, 425 + 8), kBlue) << "past the radius";
    EXPECT_EQ(at(s, 312, 425 - 12), kBlue);
}

// A line's width is room pixels across it, a solid band however it slopes; no width is one screen
// pixel. Along every column of a flat line (every row of a steep one) the band is as thick as asked.
TEST_F(OffscreenTest, ThickLinesAreSolidBandsAndHairlinesOnePixel) {
    struct Case {
        double x1, y1, x2, y2, width;
        int thickness;  // screen pixels at 480 x 720
        bool flat;
    };
    const Case cases[] = {
        {100, 400, 700, 700, 6, 3, true},    // gently down to the right
        {800, 100, 900, 700, 4, 2, false},   // steeply down
        {100, 1000, 700, 1200, 0, 1, true},  // a hairline
    };
    auto l = list();
    for (const auto& k : cases) {
        engine::DrawCommand c;
        c.type = engine::DrawCommand::Type::Line;
        c.x = k.x1;
        c.y = k.y1;
        c.x2 = k.x2;
        c.y2 = k.y2;
        c.width = k.width;
        c.colour = kRed;
        c.blend = engine::Blend::Add;
        l.commands.push_back(c);
    }
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    for (const auto& k : cases) {
        // across the band, at a tenth of the way apart along it, away from its ends
        for (int step = 2; step <= 8; ++step) {
            const double t = step / 10.0;
            const double cx = (k.x1 + (k.x2 - k.x1) * t) / 2, cy = (k.y1 + (k.y2 - k.y1) * t) / 2;
            int lit = 0, runs = 0;
            bool inside = false;
            for (int o = -8; o <= 8; ++o) {
                const bool on = (k.flat ? at(s, cx, cy + o) : at(s, cx + o, cy)) == 0xFF2030u;
                lit += on;
                runs += on && !inside;
                inside = on;
            }
            EXPECT_EQ(lit, k.thickness) << "width " << k.width << " at " << t;
            EXPECT_EQ(runs, 1) << "width " << k.width << " at " << t << ": a gap in the band";
        }
    }
}

TEST_F(OffscreenTest, TiledBackgroundCoversTheViewWithoutSeams) {
    auto l = list();
    l.viewX = 10;  // the stripes start 10 room pixels left of and 20 above the view
    l.viewY = 20;
    engine::DrawCommand b;
    b.type = engine::DrawCommand::Type::Background;
    b.sprite = sprites_->find("bTestStripes");
    b.tileX = b.tileY = true;
    l.commands.push_back(b);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    // Room y within a tile: 0..31 yellow, 32..63 magenta; display y = (room y - 20) / 2.
    for (int y = 0; y < 720; ++y) {
        const int roomY = y * 2 + 20 + 1;
        const bool inTop = (roomY % 64) < 32;
        const auto c = at(s, 5, y);
        const bool nearEdge = (roomY % 32) < 2 || (roomY % 32) > 30;
        if (!nearEdge) EXPECT_EQ(c, inTop ? kYellow : kMagenta) << "row " << y;
        else EXPECT_TRUE(c == kYellow || c == kMagenta || ((c >> 16) == 0xFF && (c & 0xFF) > 0x40)) << "row " << y;
    }
    for (int x = 0; x < 480; ++x) EXPECT_EQ(at(s, x, 1), kYellow) << "column " << x;
}

// An opaque background at full strength is copied over the port with nothing drawn beneath it; one
// that can be seen through still shows the port's colour under it, and a turned view leaves no crack.
TEST_F(OffscreenTest, ABackgroundShowsThePortColourOnlyWhereItCanBeSeenThrough) {
    struct Case {
        double alpha, viewAngle;
        engine::Colour expected;  // at a point well inside a yellow stripe
    };
    // Yellow at half strength over the clear colour 0x102030: (0xFF + 0x10) / 2, (0xFF + 0x20) / 2, 0x30 / 2.
    for (const Case& k : {Case{1, 0, kYellow}, Case{0.5, 0, 0x878F18}, Case{1, 3, kYellow}}) {
        auto l = list();
        l.viewAngle = k.viewAngle;
        engine::DrawCommand b;
        b.type = engine::DrawCommand::Type::Background;
        b.sprite = sprites_->find("bTestStripes");
        b.tileX = b.tileY = true;
        b.alpha = k.alpha;
        l.commands.push_back(b);
        SDL_Surface* s = shoot(l);
        ASSERT_NE(s, nullptr);
        const engine::Colour c = at(s, 240, 8);  // room y 16: the middle of the first yellow stripe
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((c >> shift) & 0xFF), static_cast<int>((k.expected >> shift) & 0xFF), 2)
                << "alpha " << k.alpha << ", view turned " << k.viewAngle;
        if (k.alpha < 1) continue;
        // Nothing but the stripes anywhere: no clear colour and no black of an undrawn pixel.
        for (int y = 0; y < 720; y += 3)
            for (int x = 0; x < 480; x += 3) {
                const engine::Colour p = at(s, x, y);
                ASSERT_TRUE((p >> 16) == 0xFF && ((p >> 8) & 0xFF) + (p & 0xFF) >= 0xF0)
                    << "view turned " << k.viewAngle << ": 0x" << std::hex << p << " at " << std::dec << x << "," << y;
            }
    }
}

// A stretched picture that reaches past the port's edge: only the part the port shows is stretched,
// and it must still sit where the whole picture would, in its own colours.
TEST_F(OffscreenTest, AStretchedPictureAcrossThePortEdgeKeepsItsPlace) {
    struct Case {
        double x, y;  // room position of the picture's centre; it spans 80 x 80 display pixels
    };
    for (const Case& k : {Case{40, 300}, Case{900, 1400}, Case{480, 40}}) {
        auto l = list();
        auto big = sprite("sTestDuo", k.x, k.y);
        big.xscale = big.yscale = 4;
        l.commands.push_back(big);
        SDL_Surface* s = shoot(l);
        ASSERT_NE(s, nullptr);
        const double cx = k.x / 2, cy = k.y / 2;  // display pixels; red left of cx, blue right of it
        for (double dy : {-37.0, 0.0, 37.0})
            for (double dx : {-37.0, -20.0, -5.0, 5.0, 20.0, 37.0}) {
                const double x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= 480 || y >= 720) continue;
                EXPECT_EQ(at(s, x, y), dx < 0 ? kRed : kBlue) << "centre " << k.x << "," << k.y << " at " << x << "," << y;
            }
        for (double d : {-44.0, 44.0}) {
            if (cx + d >= 0 && cx + d < 480 && cy >= 0 && cy < 720) {
                EXPECT_EQ(at(s, cx + d, cy), kClear) << k.x;
            }
            if (cy + d >= 0 && cy + d < 720 && cx >= 0 && cx < 480) {
                EXPECT_EQ(at(s, cx, cy + d), kClear) << k.y;
            }
        }
    }
}

// The view's offset and turn, against the engine's own room-to-display mapping.
struct ViewCase {
    const char* name;
    double viewX, viewY, viewAngle, spriteAngle, xscale;
};

class ViewMappingTest : public OffscreenTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewMappingTest, PicturesSitWhereTheViewPutsThem) {
    const auto& p = GetParam();
    auto l = list();
    l.viewX = p.viewX;
    l.viewY = p.viewY;
    l.viewAngle = p.viewAngle;
    const double x = p.viewX + 300, y = p.viewY + 500;
    auto c = sprite("sTestDuo", x, y);
    c.angle = p.spriteAngle;
    c.xscale = p.xscale;
    l.commands.push_back(c);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    engine::View v;
    v.x = p.viewX;
    v.y = p.viewY;
    v.angle = p.viewAngle;
    // The picture's red half lies 12 room pixels to its own left, turned with it (y grows down).
    const double side = p.xscale < 0 ? -12 : 12;
    const double dx = side * engine::dcos(p.spriteAngle), dy = -side * engine::dsin(p.spriteAngle);
    const auto redAt = v.roomToDisplay(x - dx, y - dy), blueAt = v.roomToDisplay(x + dx, y + dy);
    EXPECT_EQ(at(s, redAt.x, redAt.y), kRed) << redAt.x << "," << redAt.y;
    EXPECT_EQ(at(s, blueAt.x, blueAt.y), kBlue) << blueAt.x << "," << blueAt.y;
    const auto away = v.roomToDisplay(x + 3 * dx, y + 3 * dy);
    EXPECT_EQ(at(s, away.x, away.y), kClear);
}

INSTANTIATE_TEST_SUITE_P(Offscreen, ViewMappingTest,
                         ::testing::Values(ViewCase{"Plain", 0, 0, 0, 0, 1}, ViewCase{"Offset", 96, 8800, 0, 0, 1},
                                           ViewCase{"ViewTurned90", 0, 0, 90, 0, 1},
                                           ViewCase{"ViewTurned30", 50, 100, 30, 0, 1},
                                           ViewCase{"PictureTurned90", 0, 0, 0, 90, 1},
                                           ViewCase{"BothTurnedAndMirrored", 40, 1000, -20, 60, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, TextDrawsInsideItsBoxWithTheBuiltInFont) {
    auto l = list();
    engine::DrawCommand t;
    t.type = engine::DrawCommand::Type::Text;
    t.text = "88";
    t.x = 480;
    t.y = 720;
    t.colour = kYellow;
    t.halign = engine::HAlign::Centre;
    t.valign = engine::VAlign::Middle;
    l.commands.push_back(t);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    // "88" centred on display (240, 360): 11 cells wide, 7 high, 2 display pixels a cell.
    int lit = 0;
    for (int y = 340; y < 380; ++y)
        for (int x = 200; x < 280; ++x) {
            const bool inside = x >= 229 && x < 251 && y >= 353 && y < 367;
            if (at(s, x, y) == kYellow) {
                ++lit;
                EXPECT_TRUE(inside) << x << "," << y;
            }
        }
    EXPECT_GT(lit, 40);
}

TEST_F(OffscreenTest, TextInABakedFontUsesItsGlyphsAndAdvances) {
    auto l = list();
    engine::DrawCommand t;
    t.type = engine::DrawCommand::Type::Text;
    t.font = "fontTest";
    t.text = "1-1";
    t.x = 400;
    t.y = 600;
    t.halign = engine::HAlign::Left;
    l.commands.push_back(t);
    t.text = "1?";  // a character the font lacks: the whole text falls back to the built-in font
    t.y = 900;
    l.commands.push_back(t);
    t.text = "-";
    t.screen = true;  // the overlay shows the glyph as large as the room would
    t.x = 100;
    t.y = 600;
    t.halign = engine::HAlign::Right;
    l.commands.push_back(t);
    SDL_Surface* s = shoot(l);
    ASSERT_NE(s, nullptr);
    // Display: "1" at 200..210 (bar 202.5..207.5), "-" from 210 (bar 212.5..217.5), "1" from 222.
    EXPECT_EQ(at(s, 205, 307), kRed);
    EXPECT_EQ(at(s, 215, 307), kGreen);
    EXPECT_EQ(at(s, 220, 307), kClear);
    EXPECT_EQ(at(s, 227, 307), kRed);
    EXPECT_EQ(at(s, 234, 307), kClear);
    int red = 0, white = 0;
    for (int y = 450; y < 470; ++y)
        for (int x = 195; x < 240; ++x) {
            red += at(s, x, y) == kRed;
            white += at(s, x, y) == engine::kWhite;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(white, 10);
    // Right-aligned at x 100: the 12-pixel advance ends there; the bar is at 100 - 12 + 2.5.
    EXPECT_EQ(at(s, 93, 607), kGreen);
    EXPECT_EQ(at(s, 99, 607), kClear);
}

// The whole screen: the portrait port centred between black bars, drawn at the screen's pixels.
TEST_F(OffscreenTest, FullscreenLetterboxKeepsThePortraitShape) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(r, nullptr);
    {
        sdl::AtlasTextures atlas(r, *sprites_, art::AtlasIndex::load((folder_ / "atlas/1.0").string()));
        sdl::DrawListRenderer drawer(r, *sprites_, &atlas);
        auto l = list();
        l.commands.push_back(sprite("sTestDuo", 200, 300));
        const auto place = sdl::fitPort(480, 720, 1024, 768);
        EXPECT_DOUBLE_EQ(place.pixels, 768.0 / 720);
        EXPECT_DOUBLE_EQ(place.x, 256);
        EXPECT_DOUBLE_EQ(place.y, 0);
        drawer.render(l, place);
    }
    SDL_DestroyRenderer(r);
    const double k = 768.0 / 720;
    EXPECT_EQ(at(screen, 100, 384), 0x000000u) << "left bar";
    EXPECT_EQ(at(screen, 1000, 384), 0x000000u) << "right bar";
    EXPECT_EQ(at(screen, 260, 700), kClear) << "inside the port";
    EXPECT_EQ(at(screen, 256 + 93 * k, 150 * k), kRed);
    EXPECT_EQ(at(screen, 256 + 107 * k, 150 * k), kBlue);
    SDL_FreeSurface(screen);
}

// The software renderer draws turned, mirrored and stretched pictures onto the output's pixels with
// spans of its own: they must show what SDL's own drawing shows, tint, alpha and adding included.
// Nearest sampling may pick a neighbouring source pixel at an edge, so every pixel of either drawing
// must be matched by the other's within a few pixels; the drawings must agree closely on average.
TEST_F(OffscreenTest, ThePicturesSpansDrawWhatSDLDraws) {
    struct Case {
        const char* name;
        const char* picture;  // sTestDuo: red left, blue right; bTestStripes: yellow over magenta
        double angle, xscale, yscale;
        engine::Colour colour;
        double alpha;
        engine::Blend blend;
    };
    const Case cases[] = {
        {"turned", "sTestDuo", 30, 2, 2, engine::kWhite, 1, engine::Blend::Normal},
        {"turned a quarter, mirrored", "sTestDuo", 90, -2, 2, engine::kWhite, 1, engine::Blend::Normal},
        {"mirrored upside down, tinted, see-through", "bTestStripes", 0, -1.5, -1.5, 0x80FF40, 0.6, engine::Blend::Normal},
        {"turned and added", "bTestStripes", -60, 1.2, 1, 0xFFC080, 0.7, engine::Blend::Add},
        {"stretched upright, see-through", "sTestDuo", 0, 3, 1.5, engine::kWhite, 0.5, engine::Blend::Normal},
    };
    for (const Case& k : cases) {
        auto l = list();
        // Over a colour already drawn, so that blending shows.
        l.commands.push_back(filled(300, 560, 640, 900, 0x406080));
        auto c = sprite(k.picture, 470, 730);
        c.angle = k.angle;
        c.xscale = k.xscale;
        c.yscale = k.yscale;
        c.colour = k.colour;
        c.alpha = k.alpha;
        c.blend = k.blend;
        l.commands.push_back(c);
        SDL_Surface* theirs = drawnBy(l, false);
        SDL_Surface* ours = drawnBy(l, true);
        const auto near = [](Uint32 a, Uint32 b) { return apart(a, b) <= 3; };
        // Whether (x, y) of `a` is matched by some pixel of `b` at most 3 pixels away.
        const auto matched = [&](SDL_Surface* a, SDL_Surface* b, int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx >= 0 && by >= 0 && bx < b->w && by < b->h && near(pixel(a, x, y), pixel(b, bx, by))) return true;
                }
            return false;
        };
        int unmatched = 0;
        double total = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 480; ++x) {
                const Uint32 a = pixel(ours, x, y), b = pixel(theirs, x, y);
                for (int shift : {0, 8, 16}) total += apart(a, b, shift);
                if (!near(a, b) && (!matched(ours, theirs, x, y) || !matched(theirs, ours, x, y))) ++unmatched;
            }
        EXPECT_EQ(unmatched, 0) << k.name;
        EXPECT_LT(total / (480.0 * 720 * 3), 0.5) << k.name;
    }
}

// A small picture drawn over most of the screen (the storm's flash) is kept stretched from one
// frame to the next: what it shows is SDL's own stretch of it, the first frame and the next, at
// either size and strength, and never the picture or size it showed before.
TEST_F(OffscreenTest, APictureDrawnManyTimesItsSizeShowsSDLsStretchFrameAfterFrame) {
    struct Case {
        const char* name;
        const char* picture;  // sTestDuo: red left, blue right; sTestAnim: three frames
        int frame;
        double xscale, yscale, alpha;
    };
    const Case cases[] = {
        {"the whole screen, full", "sTestDuo", 0, 24, 36, 1},
        {"the whole screen, faint", "sTestDuo", 0, 24, 36, 0.45},
        {"most of it, full", "sTestAnim", 1, 40, 52, 1},
        {"most of it, faint", "sTestAnim", 2, 40, 52, 0.3},
    };
    const auto frame = [&](const Case& k) {
        auto l = list();
        l.commands.push_back(filled(0, 0, 960, 1440, 0x406080));
        auto c = sprite(k.picture, 480, 720);
        c.frame = k.frame;
        c.xscale = k.xscale;
        c.yscale = k.yscale;
        c.alpha = k.alpha;
        l.commands.push_back(c);
        return l;
    };
    // The largest difference of a channel and the mean difference over the screen.
    const auto screensApart = [&](SDL_Surface* a, SDL_Surface* b) {
        int largest = 0;
        double total = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 480; ++x)
                for (int shift : {0, 8, 16}) {
                    const int d = apart(pixel(a, x, y), pixel(b, x, y), shift);
                    largest = std::max(largest, d);
                    total += d;
                }
        return std::pair{largest, total / (480.0 * 720 * 3)};
    };
    for (const Case& k : cases) {
        SDL_Surface* theirs = drawnBy(frame(k), false);
        // Drawn once, then twice (the second from what was kept), then after each other case.
        std::vector<engine::DrawList> frames{frame(k)};
        for (int again = 0; again < 2; ++again) {
            SDL_Surface* ours = drawnBy(frames, true);
            const auto [largest, mean] = screensApart(ours, theirs);
            EXPECT_LE(largest, 3) << k.name << ", frame " << frames.size();
            EXPECT_LT(mean, 0.5) << k.name << ", frame " << frames.size();
            frames.push_back(frame(k));
        }
        frames.clear();
        for (const Case& other : cases)
            if (&other != &k) frames.push_back(frame(other));
        frames.push_back(frame(k));
        const auto [largest, mean] = screensApart(drawnBy(frames, true), theirs);
        EXPECT_LE(largest, 3) << k.name << " after the others";
        EXPECT_LT(mean, 0.5) << k.name << " after the others";
    }
}

// Lines, outlines, disks and rectangles filled onto the output's pixels land on exactly the pixels
// SDL's software renderer gives them, in its colours to within a step of rounding.
TEST_F(OffscreenTest, ShapesOnTheOutputsPixelsAreSDLsPixels) {
    auto l = list();
    const auto shape = [&](engine::DrawCommand::Type type, double x, double y, double x2, double y2, engine::Colour colour,
                           double alpha, engine::Blend blend, bool outline = false) {
        engine::DrawCommand c;
        c.type = type;
        c.x = x, c.y = y, c.x2 = x2, c.y2 = y2;
        c.colour = colour;
        c.alpha = alpha;
        c.blend = blend;
        c.outline = outline;
        l.commands.push_back(c);
    };
    using T = engine::DrawCommand::Type;
    shape(T::Rect, 101.3, 203.7, 700.2, 1100.9, 0x406080, 0.8, engine::Blend::Normal);
    // Every slope of hairline and a thick one, blended and added, some past the port's edge.
    for (int i = 0; i < 12; ++i) {
        const double a = i * 31.0;
        shape(T::Line, 480.5, 700.25, 480.5 + 380 * engine::dcos(a), 700.25 + 380 * engine::dsin(a), 0xFFE080, 0.7,
              i % 2 ? engine::Blend::Add : engine::Blend::Normal);
    }
    shape(T::Line, -50, 300.6, 1010, 1200.2, 0x80FF80, 1, engine::Blend::Normal);
    l.commands.back().width = 5;
    shape(T::Rect, 150.6, 1200.2, 420.9, 1350.5, 0xFF4040, 1, engine::Blend::Normal, true);
    shape(T::Circle, 700.3, 300.8, 61.7, 0, 0xC0C0FF, 0.6, engine::Blend::Add);
    shape(T::Circle, 300.3, 1300.8, 40.2, 0, 0xFFFFFF, 1, engine::Blend::Normal, true);
    shape(T::Rect, 600.4, 1250.6, 603.1, 1252.2, 0xFFFF00, 0.5, engine::Blend::Add);
    SDL_Surface* theirs = drawnBy(l, false);
    SDL_Surface* ours = drawnBy(l, true);
    int differing = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 480; ++x) {
            if (apart(pixel(ours, x, y), pixel(theirs, x, y)) > 3) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// A page read ahead (asked for as the world starts, before the window and its atlas exist) is
// decoded on its own thread and draws exactly as a page loaded at its first draw; a flush drops it.
TEST_F(OffscreenTest, APagePrefetchedBeforeTheWindowOpensDrawsAsALoadedOne) {
    auto draw = [&](bool ahead) {
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
        EXPECT_NE(r, nullptr);
        {
            sdl::DesktopTextures service;
            if (ahead) service.prefetch(sprites_->find("sTestDuo"));
            sdl::AtlasTextures atlas(r, *sprites_, art::AtlasIndex::load((folder_ / "atlas/1.0").string()));
            service.attach(&atlas);
            EXPECT_EQ(atlas.prefetchedPages(), ahead ? 1 : 0);
            EXPECT_EQ(atlas.loadedPages(), 0) << "read ahead, not yet a texture";
            if (ahead) {
                // Taken in once its thread is done, in the window's time between frames.
                for (int wait = 0; wait < 500 && atlas.prefetchedPages() > 0; ++wait) {
                    SDL_Delay(10);
                    atlas.takeReadAhead();
                }
                EXPECT_EQ(atlas.loadedPages(), 1);
                EXPECT_EQ(atlas.prefetchedPages(), 0);
                atlas.releaseAll();
                service.prefetch(sprites_->find("sTestDuo"));
            }
            sdl::DrawListRenderer drawer(r, *sprites_, &atlas);
            auto l = list();
            l.commands.push_back(sprite("sTestDuo", 200, 300));
            drawer.render(l, sdl::fitPort(480, 720, 480, 720));
            EXPECT_EQ(atlas.loadedPages(), 1);
            EXPECT_EQ(atlas.prefetchedPages(), 0);
            // Read ahead again and flushed before its use: nothing is left of it.
            atlas.releaseAll();
            service.prefetch(sprites_->find("sTestDuo"));
            atlas.releaseAll();
            EXPECT_EQ(atlas.prefetchedPages(), 0);
            EXPECT_EQ(atlas.loadedPages(), 0);
            service.attach(nullptr);
        }
        SDL_DestroyRenderer(r);
        shots_.push_back(screen);
        return screen;
    };
    SDL_Surface* loaded = draw(false);
    SDL_Surface* ahead = draw(true);
    EXPECT_EQ(at(ahead, 93, 150), kRed);
    EXPECT_EQ(at(ahead, 107, 150), kBlue);
    EXPECT_EQ(std::memcmp(loaded->pixels, ahead->pixels, static_cast<std::size_t>(loaded->pitch) * loaded->h), 0);
}

// Pages asked for ahead while the window holds them back (before its first frame) are read ahead
// only once a frame draws from the atlas, or a frame is shown; then they are, and draw as before.
TEST_F(OffscreenTest, PagesHeldBackAreReadAheadOnceAFrameDrawsOrIsShown) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "a frame drawn from the atlas" : "a frame shown");
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 480, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        shots_.push_back(screen);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
        ASSERT_NE(r, nullptr);
        {
            sdl::AtlasTextures atlas(r, *sprites_, art::AtlasIndex::load((folder_ / "atlas/1.0").string()));
            atlas.holdReadAhead();
            atlas.prefetch(sprites_->find("sTestDuo"));
            EXPECT_EQ(atlas.prefetchedPages(), 0) << "held back";
            EXPECT_EQ(atlas.loadedPages(), 0);
            if (drawn) {
                sdl::DrawListRenderer drawer(r, *sprites_, &atlas);
                auto l = list();
                l.commands.push_back(sprite("sTestDuo", 200, 300));
                drawer.render(l, sdl::fitPort(480, 720, 480, 720));
                SDL_RenderPresent(r);
                EXPECT_EQ(at(screen, 93, 150), kRed);
                EXPECT_EQ(at(screen, 107, 150), kBlue);
            } else {
                for (int wait = 0; wait < 500 && atlas.loadedPages() == 0; ++wait) {
                    atlas.takeReadAhead();
                    SDL_Delay(10);
                }
            }
            EXPECT_EQ(atlas.loadedPages(), 1);
            EXPECT_EQ(atlas.pagesMadeOnTheSpot(), 0) << "read ahead, not by the frame that drew it";
        }
        SDL_DestroyRenderer(r);
    }
}

TEST_F(OffscreenTest, LargerScaleUsesTheFinerAtlas) {
    auto l = list();
    l.commands.push_back(sprite("sTestDuo", 200, 300));
    SDL_Surface* s = shoot(l, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 960);
    EXPECT_EQ(at(s, 182, 300), kRed);
    EXPECT_EQ(at(s, 218, 300), kBlue);
    EXPECT_EQ(at(s, 200, 276), kClear);
}

// A screenshot is drawn from the pictures that its display would use: the atlas scale follows the
// display's pixels to the view's room pixels (a phone's larger display takes the finer pictures).
struct AtlasFor {
    const char* display;
    double portW, portH, viewW, viewH;
    int scale;
    const char* folder;
};
constexpr AtlasFor kAtlasFor[] = {
    {"desktop 480 x 720", 480, 720, 960, 1440, 1, "0.5"},
    {"desktop 480 x 720 at twice the size", 480, 720, 960, 1440, 2, "1.0"},
    {"phone 1080 x 2400", 1080, 2400, 960, 2133, 1, "1.0"},
    {"phone 640 x 1136", 640, 1136, 960, 1704, 1, "1.0"},
};

TEST_F(OffscreenTest, TheAtlasScaleFollowsTheDisplaysPixelsToTheRoomsPixels) {
    for (const AtlasFor& a : kAtlasFor) {
        SCOPED_TRACE(a.display);
        auto l = list();
        l.portW = a.portW, l.portH = a.portH, l.viewW = a.viewW, l.viewH = a.viewH;
        l.commands.push_back(sprite("sTestDuo", 200, 300));
        sdl::OffscreenRenderer r(*sprites_, (folder_ / "atlas").string(), a.scale);
        SDL_Surface* s = r.render(l);
        ASSERT_NE(s, nullptr) << r.error();
        EXPECT_EQ(s->w, static_cast<int>(a.portW) * a.scale);
        EXPECT_EQ(fs::path(r.atlasScaleFolder()).filename(), a.folder);
    }
}

}  // namespace
