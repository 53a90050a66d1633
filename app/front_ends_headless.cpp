#include <iostream>

#include "app/front_ends.h"
#include "platform/headless/front_end.h"

namespace app {

void prepareProcess(const Options&) {}

std::unique_ptr<engine::FrontEnd> makeFrontEnd(const Options& o, const kestrava::GameData&, const kestrava::Folders&,
                                               const std::string&) {
    if (!o.headless) {
        std::cerr << "kestrava: this build has no desktop window; run with --headless\n";
        return nullptr;
    }
    headless::HeadlessOptions h;
    h.shots = o.shots;  // each one fails with "this build cannot draw screenshots" when its frame comes
    return std::make_unique<headless::HeadlessFrontEnd>(std::move(h));
}

std::unique_ptr<engine::PlatformServices> makeDesktopServices() { return std::make_unique<engine::PlatformServices>(); }

}  // namespace app
