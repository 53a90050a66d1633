/*
 * Turns each operating system kind into its text name and back; reading compares against the names
 * that writing gives, so the spellings stand in one place.
 */
#include "engine/device.h"

namespace engine {

std::string_view osName(OsKind os) {
    switch (os) {
        case OsKind::Desktop: return "desktop";
        case OsKind::Browser: return "browser";
        case OsKind::Ios: return "ios";
        case OsKind::Android: return "android";
        case OsKind::WinPhone: return "winphone";
    }
    return "desktop";
}

bool parseOs(std::string_view name, OsKind& out) {
    for (OsKind os : {OsKind::Desktop, OsKind::Browser, OsKind::Ios, OsKind::Android, OsKind::WinPhone})
        if (osName(os) == name) {
            out = os;
            return true;
        }
    // No match leaves `out` as the caller set it.
    return false;
}

}  // namespace engine
