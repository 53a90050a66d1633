#include "platform/sdl/window_settings.h"

#include <cmath>
#include <type_traits>

namespace sdl {

namespace {

constexpr const char* kScale = "windowScale";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kGamepad = "gamepad";
constexpr int kLargestScale = 8;  // as --scale allows

}  // namespace

void keepWindowSettings(DesktopOptions& o, const KeptWindow& kept, WindowAsked asked) {
    engine::IniFileStorage& file = *kept.file;
    file.open(kept.name);
    const double scale = file.read(kept.section, kScale, 0);
    const bool full = file.read(kept.section, kFullscreen, 0) == 1;
    const std::string pad = file.readWord(kept.section, kGamepad);
    file.close();

    if (!asked.scale && scale >= 1 && scale <= kLargestScale) o.scale = static_cast<int>(std::floor(scale));
    // A scale asked for is a window of that scale; the full screen kept waits for a run without it.
    o.fullscreen = asked.fullscreen || (!asked.scale && full);
    o.gamepad = pad;

    const int startScale = o.scale;
    auto keep = [kept](const char* key, auto value) {
        kept.file->open(kept.name);
        if constexpr (std::is_same_v<decltype(value), std::string>)
            kept.file->writeWord(kept.section, key, value);
        else
            kept.file->write(kept.section, key, value);
        kept.file->close();
    };
    // A window closed at the scale it opened at keeps nothing: a scale the command line asked for
    // lasts the run alone, and the kept one is already there.
    o.onClose = [keep, startScale](int closedAt) {
        if (closedAt != startScale) keep(kScale, static_cast<double>(closedAt));
    };
    o.onFullscreen = [keep](bool on) { keep(kFullscreen, on ? 1.0 : 0.0); };
    o.onGamepad = [keep, last = pad](const std::string& guid) mutable {
        if (guid == last) return;
        last = guid;
        keep(kGamepad, guid);
    };
}

}  // namespace sdl
