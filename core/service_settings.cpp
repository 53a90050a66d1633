/*
 * Turns the JSON settings file into a `ServiceSettings`. Each key is looked up in a table that
 * pairs it with the field it fills, while the achievement list, being an array, is handled on its
 * own. The first problem found throws, so a caller gets either a complete result or an error,
 * never a half-filled one.
 */
#include "core/service_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kestrava {

namespace {

// Every setting by its key in the file.
struct Row {
    const char* key;
    // A pointer to member: it names which field to fill and is joined to an actual object only
    // when a value is stored.
    std::string ServiceSettings::*text;
};
constexpr Row kRows[] = {
    {"androidLeaderboard", &ServiceSettings::androidLeaderboard},
    {"feedPicture", &ServiceSettings::feedPicture},
    {"feedLink", &ServiceSettings::feedLink},
    {"feedCaption", &ServiceSettings::feedCaption},
    {"twitterEndpoint", &ServiceSettings::twitterEndpoint},
    {"facebookPage", &ServiceSettings::facebookPage},
    {"twitterPage", &ServiceSettings::twitterPage},
    {"youtubeChannel", &ServiceSettings::youtubeChannel},
    {"googlePlusPage", &ServiceSettings::googlePlusPage},
    {"pinterestBoard", &ServiceSettings::pinterestBoard},
    {"contactPage", &ServiceSettings::contactPage},
    {"reviewPage", &ServiceSettings::reviewPage},
    {"crossPromotionKey", &ServiceSettings::crossPromotionKey},
};
constexpr const char* kAchievementsKey = "androidAchievements";

// Marked as never returning, so code after a call can rely on the check having passed, as the use
// of `row` below does.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw std::runtime_error(file + ": " + what); }

}  // namespace

ServiceSettings loadServiceSettings(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as the same error type as the other failures, with the file's name in front.
        fail(file, std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) fail(file, "must be an object of settings");
    // Fields start empty, so a setting left out of the file stays "not set" and is no error.
    ServiceSettings s;
    for (const auto& [key, value] : doc.items()) {
        if (key == kAchievementsKey) {
            // The length must match exactly: a list of 5 or 7 is refused, because identifiers are
            // stored by position.
            if (!value.is_array() || value.size() != s.androidAchievements.size())
                fail(file, "\"" + key + "\" must be a list of " + std::to_string(kAchievementCount) + " texts");
            for (std::size_t i = 0; i < s.androidAchievements.size(); ++i) {
                if (!value[i].is_string()) fail(file, "\"" + key + "\" must be a list of texts");
                s.androidAchievements[i] = value[i].get<std::string>();
            }
            continue;
        }
        const Row* row = nullptr;
        for (const Row& r : kRows)
            if (key == r.key) row = &r;
        if (!row) fail(file, "has no setting \"" + key + "\"");
        if (!value.is_string()) fail(file, "\"" + key + "\" must be a text");
        s.*(row->text) = value.get<std::string>();
    }
    return s;
}

}  // namespace kestrava
