// The addresses, identifiers and keys that the platform's services are reached with: the game
// service's identifiers on Android, the feed dialog's and the tweet page's addresses, the six links
// of the social screen, the store's review page and the cross-promotion key. They are the maker's
// to supply, so they live in a settings file (data/services.json), never in the code; an empty
// value means "not set", and a link without an address opens nothing.
#pragma once

#include <array>
#include <string>

namespace kestrava {

inline constexpr int kAchievementCount = 6;

struct ServiceSettings {
    std::array<std::string, kAchievementCount> androidAchievements;  // the game service's identifiers
    std::string androidLeaderboard;
    std::string feedPicture, feedLink, feedCaption;  // the feed dialog's addresses
    std::string twitterEndpoint;                     // the tweet page's site, without its path
    std::string facebookPage, twitterPage, youtubeChannel, googlePlusPage, pinterestBoard, contactPage;
    std::string reviewPage;  // the store's review page of the game
    std::string crossPromotionKey;
};

// Reads the settings file. A key it does not know, or a value that is not a text, is an error:
// throws std::runtime_error naming the file and the key.
ServiceSettings loadServiceSettings(const std::string& file);

}  // namespace kestrava
