/*
 * Gives short scripts to the parser and looks up the events it returns by their frame number. Good
 * lines must come back word for word from formatEvent, and bad ones must throw a ScriptError that
 * starts with the file name and line number.
 */
#include <gtest/gtest.h>

#include "platform/headless/input_script.h"

using T = engine::InputEvent::Type;

TEST(InputScript, ReadsEveryEventAndFormatsItBack) {
    const auto s = headless::parseScript(
        "# a drag\n10 press 240 600\n11 move 250.5 590\n11 move 260 580   # same frame\n40 release 260 580\n"
        "50 back\n60 key left down\n61 key left up\n70 focus lost\n71 focus gained\n");
    // The script has nine events on eight frames, since both moves fall on frame 11: size() counts
    // frames.
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s.at(11).size(), 2u);
    EXPECT_EQ(s.at(11)[0].type, T::Move);
    EXPECT_DOUBLE_EQ(s.at(11)[0].x, 250.5);
    EXPECT_EQ(s.at(60)[0].type, T::KeyDown);
    EXPECT_EQ(s.at(60)[0].key, engine::Key::Left);
    EXPECT_EQ(headless::formatEvent(11, s.at(11)[0]), "11 move 250.5 590");
    EXPECT_EQ(headless::formatEvent(61, s.at(61)[0]), "61 key left up");
    EXPECT_EQ(s.at(70)[0].type, T::FocusLost);
    EXPECT_EQ(headless::formatEvent(70, s.at(70)[0]), "70 focus lost");
    EXPECT_EQ(headless::formatEvent(71, s.at(71)[0]), "71 focus gained");
}

// Every key the game knows reads and writes back by its name.
TEST(InputScript, EveryKeyByItsName) {
    // The loop index is cast to a Key, so the names must stand in the order of the enum, one for
    // each of its kKeyCount keys.
    const char* names[] = {"left", "right", "up", "down", "confirm", "pause"};
    for (std::size_t k = 0; k < engine::kKeyCount; ++k) {
        const std::string line = "5 key " + std::string(names[k]) + " down";
        const auto s = headless::parseScript(line + "\n");
        ASSERT_EQ(s.at(5).size(), 1u) << line;
        EXPECT_EQ(s.at(5)[0].key, static_cast<engine::Key>(k)) << line;
        EXPECT_EQ(headless::formatEvent(5, s.at(5)[0]), line);
    }
}

TEST(InputScript, BadLinesAreNamed) {
    // 9223372036854775808 is one past the largest signed 64-bit number, and 1e309 is too large for
    // a double.
    const char* bad[] = {"x press 1 2", "5 press 1", "5 jump", "5 key space down", "5 key left sideways", "-1 back",
                         "5 press 1 nan", "2.5 back", "5 focus", "5 focus away", "1e300 back",
                         "9223372036854775808 back", "18446744073709551616 press 1 2", "5 press 1e309 2"};
    for (const char* line : bad) {
        try {
            headless::parseScript(std::string("1 back\n") + line, "s.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const headless::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("s.txt:2: ", 0), 0u) << e.what();
        }
    }
}
