// The browser page as the game's front end: the game's window on the page's canvas, stepped from
// the browser's frame callback with the desktop's fixed 60-a-second step; the mouse or a finger on
// the canvas is the finger. The browser lets a page make sound only after the player's first touch:
// the speakers open at once and start playing then. The save folder lives in the browser's storage
// (IndexedDB, mounted by the page before the game starts): every save is written as on the desktop,
// whole or not at all, and then copied there.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/front_end.h"
#include "engine/services.h"
#include "platform/sdl/desktop.h"

namespace sdl {
class GameWindow;
class SdlAudio;
}  // namespace sdl

namespace web {

class BrowserFrontEnd : public engine::FrontEnd {
public:
    // `atlasFolder` holds the baked atlas, `soundsFolder` the baked sounds.
    BrowserFrontEnd(std::string atlasFolder, const std::string& soundsFolder);
    ~BrowserFrontEnd() override;
    engine::Audio* audio() override;
    engine::TextureCache* textures() override { return &textures_; }
    std::unique_ptr<engine::Storage> storage(const std::string& folder) override;
    // Hands the world to the browser's frame callback and does not come back while the page lives
    // (1, after a message, when the canvas cannot be drawn on).
    int run(engine::World& world, const engine::FrontEndRun& how) override;

private:
    static void frame(void* self);

    sdl::DesktopOptions options_;
    sdl::DesktopTextures textures_;
    std::unique_ptr<sdl::SdlAudio> speakers_;
    std::unique_ptr<sdl::GameWindow> window_;
    double last_ = 0;  // when the last frame callback ran, in seconds
};

// The page's services: a web address opens in a new tab of the browser (http and https only; the
// page that opens keeps no hold on the game's). A page has no phone game service, social network,
// store prompt or notifications, so those answer as not there.
class BrowserServices : public engine::PlatformServices {
public:
    bool openUrl(std::string_view address) override;
};

// Copies the save folder into the browser's storage; the page runs one copy at a time and one more
// after it when saves came in between.
void persistSaves();

}  // namespace web
