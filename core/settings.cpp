#include "core/settings.h"

#include "core/globals.h"

namespace kestrava {

void loadSettings(engine::World& w) {
    engine::Storage* file = w.settings();
    if (!file) return;
    file->open(kSettingsFile);
    // Anything but a plain 1 leaves the flashes on, as a new player finds them.
    w.state<Globals>().reduceFlashes = file->read(kSettingsSection, "reduceFlashes", 0) == 1 ? 1 : 0;
    file->close();
}

void keepSetting(engine::World& w, const char* key, double value) {
    engine::Storage* file = w.settings();
    if (!file) return;
    file->open(kSettingsFile);
    file->write(kSettingsSection, key, value);
    file->close();
}

}  // namespace kestrava
