#include <memory>

#include "app/front_ends.h"
#include "platform/headless/front_end.h"
#include "platform/web/browser.h"

namespace app {

void prepareProcess(const Options&) {}

// In a browser the page is the front end; --headless still runs without drawing.
std::unique_ptr<engine::FrontEnd> makeFrontEnd(const Options& o, const kestrava::GameData&,
                                               const kestrava::Folders& folders, const std::string&) {
    if (o.headless) {
        headless::HeadlessOptions h;
        h.shots = o.shots;  // each one fails with "this build cannot draw screenshots" when its frame comes
        return std::make_unique<headless::HeadlessFrontEnd>(std::move(h));
    }
    return std::make_unique<web::BrowserFrontEnd>(folders.atlas(), folders.sounds());
}

std::unique_ptr<engine::PlatformServices> makeDesktopServices() { return std::make_unique<web::BrowserServices>(); }

}  // namespace app
