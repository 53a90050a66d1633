// The settings kept between runs: the flashes switch lands in settings.ini in the settings folder
// at once, never in the save, and a new start reads it back; sound and music are on at every start
// whatever was chosen before; a world without a settings folder starts from the defaults.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "menus/buttons.h"
#include "tests/game_fixture.h"

namespace {

struct SettingsTest : gametest::GameFixture {
    std::filesystem::path configDir = gametest::scratchFolder("kestrava-config");
    engine::IniFileStorage settings{configDir};
    ~SettingsTest() override { std::filesystem::remove_all(configDir); }

    SettingsTest() { settingsStorage = &settings; }

    engine::World& start() { return enter("rSettings"); }
    std::string text(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void tapButton(engine::KindId kind) {
        engine::Instance* b = world->first(kind);
        ASSERT_NE(b, nullptr);
        const engine::Vec2 d = world->view().roomToDisplay(b->x, b->y);
        steps(1, {{engine::InputEvent::Type::Press, d.x, d.y}});
        steps(10, {{engine::InputEvent::Type::Release, d.x, d.y}});
    }
};

TEST_F(SettingsTest, TheFlashesSwitchIsKeptApartFromTheSaveAndReadAtTheNextStart) {
    start();
    ASSERT_EQ(g().reduceFlashes, 0);
    tapButton(engine::kindOf<kestrava::oReduceFlashes>());
    ASSERT_EQ(g().reduceFlashes, 1);
    EXPECT_NE(text(configDir / "settings.ini").find("reduceFlashes=1"), std::string::npos);
    EXPECT_EQ(readSave().find("reduceFlashes"), std::string::npos) << "the save's keys stay the progress alone";
    g().sound = 0;
    g().music = 0;

    start();
    EXPECT_EQ(g().reduceFlashes, 1) << "kept after a restart";
    EXPECT_EQ(g().sound, 1) << "sound is on at every start";
    EXPECT_EQ(g().music, 1) << "music is on at every start";
    tapButton(engine::kindOf<kestrava::oReduceFlashes>());
    start();
    EXPECT_EQ(g().reduceFlashes, 0);
}

TEST_F(SettingsTest, AWorldWithoutASettingsFolderStartsFromTheDefaults) {
    std::ofstream(configDir / "settings.ini") << "[settings]\nreduceFlashes=1\n";
    settingsStorage = nullptr;
    enter("rSettings");
    EXPECT_EQ(g().reduceFlashes, 0);
}

}  // namespace
