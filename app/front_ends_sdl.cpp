/*
 * Chooses the front end by o.headless. A headless run gets an offscreen renderer only when
 * screenshots are asked for; any other run gets a desktop front end built from the options, the
 * folders and the window settings kept in the config folder. prepareProcess tests the same flag,
 * so a headless run skips the desktop's process set-up.
 */
#include <memory>

#include "app/front_ends.h"
#include "core/settings.h"
#include "engine/storage.h"
#include "platform/headless/front_end.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_process.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window_settings.h"

namespace app {

void prepareProcess(const Options& o) {
    if (!o.headless) sdl::prepareDesktopProcess();
}

std::unique_ptr<engine::FrontEnd> makeFrontEnd(const Options& o, const kestrava::GameData& data,
                                               const kestrava::Folders& folders, const std::string& dataFolder) {
    if (o.headless) {
        headless::HeadlessOptions h;
        h.shots = o.shots;
        if (!o.shots.empty()) {
            auto offscreen = std::make_shared<sdl::OffscreenRenderer>(data.sprites, folders.atlas());
            // textures is a plain pointer that owns nothing. The copy of the shared pointer
            // captured by writePng keeps the renderer alive once this block ends, so the capture
            // must stay by value.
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
    d.atlasFolder = folders.atlas();
    d.screenshotFolder = dataFolder;
    d.gamepadMappings = defaultConfigFolder() + "/gamecontrollerdb.txt";
    // The window as the player left it; the game's own settings are the runner's.
    auto kept = std::make_shared<engine::IniFileStorage>(defaultConfigFolder());
    kept->saveInBackground();
    sdl::keepWindowSettings(d, {kept, kestrava::kSettingsFile, kestrava::kSettingsSection},
                            {o.scaleGiven, o.fullscreen});
    return std::make_unique<sdl::DesktopFrontEnd>(std::move(d), folders.sounds());
}

std::unique_ptr<engine::PlatformServices> makeDesktopServices() { return std::make_unique<sdl::DesktopServices>(); }

}  // namespace app
