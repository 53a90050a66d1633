#include <memory>

#include "app/front_ends.h"
#include "core/settings.h"
#include "engine/storage.h"
#include "platform/headless/front_end.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"

namespace app {

std::unique_ptr<engine::FrontEnd> makeFrontEnd(const Options& o, const kestrava::GameData& data,
                                               const kestrava::Folders& folders, const std::string& dataFolder) {
    if (o.headless) {
        headless::HeadlessOptions h;
        h.shots = o.shots;
        if (!o.shots.empty()) {
            auto offscreen = std::make_shared<sdl::OffscreenRenderer>(data.sprites, folders.atlas());
            h.textures = offscreen.get();
            h.writePng = [offscreen](const engine::DrawList& list, const std::string& file, std::string& why) {
                if (offscreen->renderPng(list, file)) return true;
                why = offscreen->error();
                return false;
            };
        }
        return std::make_unique<headless::HeadlessFrontEnd>(std::move(h));
    }
    sdl::DesktopOptions d;
    d.scale = o.scale;
    d.fullscreen = o.fullscreen;
    d.atlasFolder = folders.atlas();
    d.screenshotFolder = dataFolder;
    d.gamepadMappings = defaultConfigFolder() + "/gamecontrollerdb.txt";
    // The window as the player left it: its scale, the full screen, the gamepad chosen. The command
    // line goes over what is kept; what the player changes is kept at once.
    auto kept = std::make_shared<engine::IniFileStorage>(defaultConfigFolder());
    kept->open(kestrava::kSettingsFile);
    const double savedScale = kept->read(kestrava::kSettingsSection, "windowScale", 1);
    if (!o.scaleGiven && savedScale >= 1 && savedScale <= 8) d.scale = static_cast<int>(savedScale);
    d.fullscreen = o.fullscreen || kept->read(kestrava::kSettingsSection, "fullscreen", 0) == 1;
    d.gamepad = kept->readWord(kestrava::kSettingsSection, "gamepad");
    kept->close();
    auto keep = [kept](const char* key, double value) {
        kept->open(kestrava::kSettingsFile);
        kept->write(kestrava::kSettingsSection, key, value);
        kept->close();
    };
    d.onFullscreen = [keep](bool full) { keep("fullscreen", full ? 1 : 0); };
    d.onClose = [keep](int scale) { keep("windowScale", scale); };
    d.onGamepad = [kept](const std::string& guid) {
        kept->open(kestrava::kSettingsFile);
        kept->writeWord(kestrava::kSettingsSection, "gamepad", guid);
        kept->close();
    };
    return std::make_unique<sdl::DesktopFrontEnd>(std::move(d), folders.sounds());
}

std::unique_ptr<engine::PlatformServices> makeDesktopServices() { return std::make_unique<sdl::DesktopServices>(); }

}  // namespace app
