// The window kept between runs: what the settings file holds opens the next window, the command
// line's --scale and --fullscreen go over it for their run alone, what the player changes is kept,
// and a damaged or unreadable settings file gives the defaults without being written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/sdl/window_settings.h"
#include "tests/game_fixture.h"

namespace fs = std::filesystem;

namespace {

struct WindowSettingsTest : ::testing::Test {
    fs::path folder = gametest::scratchFolder("kestrava-window");
    fs::path file = folder / "settings.ini";
    ~WindowSettingsTest() override { fs::remove_all(folder); }

    // One run's window options, as the game makes them from the folder at its start.
    sdl::DesktopOptions start(sdl::WindowAsked asked = {}, int scaleAsked = 1) {
        sdl::DesktopOptions o;
        o.scale = scaleAsked;
        auto files = std::make_shared<engine::IniFileStorage>(folder);
        files->saveInBackground();
        sdl::keepWindowSettings(o, {files, "settings.ini", "settings"}, asked);
        return o;
    }
    std::string text() const {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(WindowSettingsTest, TheKeptWindowOpensTheNextRunUnlessTheCommandLineAsksOtherwise) {
    struct Case {
        const char* kept;
        sdl::WindowAsked asked;
        int scaleAsked;
        int scale;
        bool fullscreen;
    };
    const Case cases[] = {
        {"", {}, 1, 1, false},                                               // a first run
        {"windowScale=3\nfullscreen=0\n", {}, 1, 3, false},                  // as it was left
        {"windowScale=2\nfullscreen=1\n", {}, 1, 2, true},                   // the full screen, its window's scale kept
        {"windowScale=3\nfullscreen=1\n", {true, false}, 2, 2, false},       // --scale 2: a window of 2
        {"windowScale=3\nfullscreen=0\n", {false, true}, 1, 3, true},        // --fullscreen
        {"windowScale=3\nfullscreen=0\n", {true, true}, 2, 2, true},         // both
        {"windowScale=0\nfullscreen=yes\n", {}, 1, 1, false},                // out of range, no number
        {"windowScale=99\nfullscreen=2\n", {}, 1, 1, false},
        {"windowScale=2.7\n", {}, 1, 2, false},                              // a whole scale only
        {"windowScale=nan\nwindowScale=inf\n", {}, 1, 1, false},
    };
    for (const Case& c : cases) {
        std::ofstream(file) << "[settings]\n" << c.kept;
        const auto o = start(c.asked, c.scaleAsked);
        EXPECT_EQ(o.scale, c.scale) << c.kept;
        EXPECT_EQ(o.fullscreen, c.fullscreen) << c.kept;
    }
}

TEST_F(WindowSettingsTest, WhatThePlayerChangesIsKeptAndWhatTheCommandLineAskedIsNot) {
    {
        auto o = start({true, false}, 4);  // --scale 4
        o.onClose(4);                      // closed as it opened
    }
    EXPECT_EQ(text().find("windowScale"), std::string::npos) << "a scale asked for lasts its run";
    {
        auto o = start();
        EXPECT_EQ(o.scale, 1);
        o.onClose(3);  // the player made it larger
        o.onFullscreen(true);
        o.onGamepad("030000005e0400008e02000014010000");
    }
    {
        // The next start: the window as the player left it.
        auto o = start();
        EXPECT_EQ(o.scale, 3);
        EXPECT_TRUE(o.fullscreen);
        EXPECT_EQ(o.gamepad, "030000005e0400008e02000014010000");
        o.onFullscreen(false);
    }
    EXPECT_FALSE(start().fullscreen);
}

TEST_F(WindowSettingsTest, ADamagedFileGivesTheDefaultsAndKeepsItsOtherLines) {
    // Lines a reader cannot make sense of, and a line of control bytes (damage the storage drops).
    const std::string odd = "[settings\nfullscreen\nwindowScale=2=3\ngamepad=a b\n";
    std::ofstream(file, std::ios::binary) << odd << "\x01\xff\xfe garbage\n[settings]\ngamepad=../../x\nreduceFlashes=1\n";
    {
        auto o = start();
        EXPECT_EQ(o.scale, 1);
        EXPECT_FALSE(o.fullscreen);
        EXPECT_EQ(o.gamepad, "") << "only a word is an id";
        o.onFullscreen(true);
        o.onGamepad("line\nbreak");  // never written: no word
    }  // the run's end: its saves on the disk
    const std::string now = text();
    EXPECT_EQ(now.rfind(odd, 0), 0u) << "the lines it does not understand stay as they were";
    EXPECT_NE(now.find("reduceFlashes=1"), std::string::npos);
    EXPECT_NE(now.find("fullscreen=1"), std::string::npos);
    EXPECT_EQ(now.find("line"), std::string::npos);
    EXPECT_TRUE(start().fullscreen);
}

TEST_F(WindowSettingsTest, AnUnreadableFileGivesTheDefaultsAndIsNeverWrittenOver) {
    fs::create_directories(file / "inside");  // a folder where the file should be
    {
        auto o = start();
        EXPECT_EQ(o.scale, 1);
        EXPECT_FALSE(o.fullscreen);
        o.onClose(2);
        o.onFullscreen(true);
    }
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

}  // namespace
