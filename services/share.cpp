/*
 * Turns the current room and the run's score into a sentence about a win or a defeat and hands it
 * to the platform as a feed dialog or a web address. Both ways build on shareResult, so they tell
 * the same words and score. The tweet page opens within the press, while the feed post takes
 * steps: the press asks for a login and sets can_fb, and onStep then watches the status until it
 * is authorised or denied. The links and the rating prompt need no result.
 */
#include "services/share.h"

#include <array>
#include <cmath>

#include "core/links.h"

namespace kestrava {

// ---- what a share says -------------------------------------------------------------------------

namespace {

struct RoomWords {
    std::string_view room;
    ShareWords words;
};
// The words are string literals, so the views that shareWords hands out stay valid for the whole
// run. Chapter 4 has no boss row.
constexpr RoomWords kRoomWords[] = {
    {"rLevel11", {"1", "1"}}, {"rLevel12", {"2", "1"}}, {"rLevel13", {"3", "1"}}, {"rLevel14", {"4", "1"}},
    {"rBoss1", {"Boss", "1"}},
    {"rLevel21", {"1", "2"}}, {"rLevel22", {"2", "2"}}, {"rLevel23", {"3", "2"}}, {"rLevel24", {"4", "2"}},
    {"rBoss2", {"Boss", "2"}},
    {"rLevel31", {"1", "3"}}, {"rLevel32", {"2", "3"}}, {"rLevel33", {"3", "3"}}, {"rLevel34", {"4", "3"}},
    {"rBoss3", {"Boss", "3"}},
    {"rLevel41", {"1", "4"}}, {"rLevel42", {"2", "4"}}, {"rLevel43", {"3", "4"}}, {"rLevel44", {"4", "4"}},
    {"rLevel51", {"1", "5"}}, {"rLevel52", {"2", "5"}}, {"rLevel53", {"3", "5"}}, {"rLevel54", {"4", "5"}},
    {"rBoss5", {"Boss", "5"}},
};

constexpr std::string_view kPublishPermission = "publish_actions";

}  // namespace

ShareWords shareWords(std::string_view room) {
    for (const RoomWords& r : kRoomWords)
        if (r.room == room) return r.words;
    // A room outside the table gives two empty words, and the texts built from them have gaps
    // there.
    return {};
}

ShareResult shareResult(engine::World& w) {
    const Globals& s = g(w);
    ShareResult r;
    r.words = shareWords(w.roomName());
    r.won = !w.exists(kindRef<oGameOverBox>());
    // llround drops the decimals, with halves going away from zero: 1234.5 is told as 1235. The
    // index is not checked here, so currentLevel must be one that levelIndexOf places inside
    // levelScore.
    r.score = std::llround(s.levelScore[static_cast<std::size_t>(levelIndexOf(s.currentLevel))]);
    return r;
}

std::string feedDescription(const ShareResult& r) {
    const std::string score = std::to_string(r.score);
    const std::string where = std::string(r.words.level) + " in Chapter " + std::string(r.words.chapter);
    return (r.won ? "I just completed Level " : "I got crushed in Level ") + where + ". Best score: " + score;
}

std::string tweetAddress(std::string_view endpoint, const ShareResult& r) {
    // The text's spaces are written as "+"; nothing else in it needs encoding.
    const std::string where = std::string(r.words.level) + "+in+Chapter+" + std::string(r.words.chapter);
    return std::string(endpoint) + "/intent/tweet" + (r.won ? "?text=I+just+completed+Level+" : "?text=I+got+crushed+in+Level+") +
           where + ".+My+score:+" + std::to_string(r.score) + ".&hashtags=" + std::string(kAppName);
}

// ---- the share buttons ---------------------------------------------------------------------------

void ShareButton::onPress() {
    imageIndex = kPressed;
    const ShareWords words = shareWords(world().roomName());
    level = words.level;
    chapter = words.chapter;
    share();
}

void obj_share_button_facebook::declare(engine::Declare<obj_share_button_facebook>& d) {
    d.sprite(sButtonFacebook);
    d.depth(kBoxButtonDepth);
}

void obj_share_button_facebook::share() {
    const std::array<std::string_view, 1> permissions{kPublishPermission};
    world().platform().socialLogin(permissions);
    can_fb = 1;
}

// Does nothing until a press sets can_fb to 1, then polls the login's status at each step.
void obj_share_button_facebook::onStep() {
    if (can_fb != 1) return;
    engine::PlatformServices& social = world().platform();
    switch (social.socialStatus()) {
        case engine::SocialStatus::Authorised: {
            fb_status = "AUTHORISED";
            const ServiceSettings& s = g().serviceSettings;
            // The result is read now, not at the press, so the post tells the room and score of
            // the step in which the login came through.
            social.socialDialog("feed", {{"picture", s.feedPicture},
                                         {"link", s.feedLink},
                                         {"name", std::string(kAppName)},
                                         {"caption", s.feedCaption},
                                         {"description", feedDescription(shareResult(world()))}});
            // Without this, the dialog would open again at each following step while the status
            // stays authorised.
            can_fb = 0;
            return;
        }
        // The login is asked for again and can_fb stays 1, so the wait goes on; a denial ends it
        // until the next press.
        case engine::SocialStatus::Failed: {
            fb_status = "FAILED";
            const std::array<std::string_view, 1> permissions{kPublishPermission};
            social.socialLogin(permissions);
            return;
        }
        case engine::SocialStatus::Denied:
            fb_status = "DENIED";
            can_fb = 0;
            return;
        case engine::SocialStatus::Pending: fb_status = "PROCESSING"; return;
    }
}

void obj_share_button_twitter::declare(engine::Declare<obj_share_button_twitter>& d) {
    d.sprite(sButtonTwitter);
    d.depth(kBoxButtonDepth);
}

void obj_share_button_twitter::share() {
    world().platform().openUrl(tweetAddress(g().serviceSettings.twitterEndpoint, shareResult(world())));
}

// ---- the links and the rating ---------------------------------------------------------------------

void LinkButton::onPress() {
    audio().play(sndUIButton);
    world().platform().openUrl(address());
}

void ratingPrompt(engine::World& w) {
    if (w.device().os() != engine::OsKind::Ios) return;
    w.platform().ratingPrompt(kRatingMessage, kRatingAccept, kRatingDecline, g(w).serviceSettings.reviewPage);
}

void registerShareKinds() {
    engine::kindOf<obj_share_button_facebook>();
    engine::kindOf<obj_share_button_twitter>();
    engine::kindOf<oFacebook>();
    engine::kindOf<oTwitter>();
    engine::kindOf<oYoutube>();
    engine::kindOf<oGooglePlus>();
    engine::kindOf<oPinterest>();
    engine::kindOf<oMail>();
}

KESTRAVA_BIND_KIND(obj_share_button_facebook)
KESTRAVA_BIND_KIND(obj_share_button_twitter)

}  // namespace kestrava
