// The game's outward services beside the game service: the two share buttons that the win box and
// the game-over box carry, which post the result to the social network's feed dialog or open the
// tweet page; the six link buttons of the social screen, which open the maker's pages; and the
// store's rating prompt, offered once a run on iOS.
#pragma once

#include <string>
#include <string_view>

#include "core/object.h"

namespace kestrava {

// The level and chapter words of a share, by the room it is made in ("Boss" for a boss level).
struct ShareWords {
    std::string_view level, chapter;
};
[[nodiscard]] ShareWords shareWords(std::string_view room);

// What a share says: a win or a defeat, with the words of the room and the run's score.
struct ShareResult {
    ShareWords words;
    bool won = true;
    long long score = 0;
};
// The world's result right now: the room's words, a defeat while a game-over box is shown, and the
// current level's run score.
[[nodiscard]] ShareResult shareResult(engine::World& w);
// The feed dialog's description and the tweet page's address.
[[nodiscard]] std::string feedDescription(const ShareResult& r);
[[nodiscard]] std::string tweetAddress(std::string_view endpoint, const ShareResult& r);

class ShareButton : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    enum Frame : int { kNormal = 0, kPressed = 1 };
    void onCreate() override { imageSpeed = 0; }
    void onPress() override;
    void onLeave() override { imageIndex = kNormal; }
    void onRelease() override { imageIndex = kNormal; }
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }

    std::string level, chapter;

protected:
    virtual void share() = 0;
};

// Logs in to the social network and, once it is authorised, opens the feed dialog with the result.
class obj_share_button_facebook : public ShareButton {
    KIND(obj_share_button_facebook, GameObject)
public:
    static void declare(engine::Declare<obj_share_button_facebook>& d);
    void onStep() override;
    double can_fb = 0;  // 1 while waiting for the login
    std::string fb_status = "NOT_INITIALIZED";

protected:
    void share() override;
};

// Opens the tweet page with the result.
class obj_share_button_twitter : public ShareButton {
    KIND(obj_share_button_twitter, GameObject)
public:
    static void declare(engine::Declare<obj_share_button_twitter>& d);

protected:
    void share() override;
};

// The social screen's links: each opens its address, a setting, on the touch press.
class LinkButton : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override { imageSpeed = 0; }
    void onPress() override;

protected:
    [[nodiscard]] virtual const std::string& address() const = 0;
};

#define KESTRAVA_LINK_BUTTON(Name, Picture, Setting)                                                  \
    class Name : public LinkButton {                                                                  \
        KIND(Name, GameObject)                                                                        \
    public:                                                                                           \
        static void declare(engine::Declare<Name>& d) { d.sprite(Picture); }                          \
                                                                                                      \
    protected:                                                                                        \
        [[nodiscard]] const std::string& address() const override { return g().serviceSettings.Setting; } \
    };
KESTRAVA_LINK_BUTTON(oFacebook, sFacebook, facebookPage)
KESTRAVA_LINK_BUTTON(oTwitter, sTwitter, twitterPage)
KESTRAVA_LINK_BUTTON(oYoutube, sYoutube, youtubeChannel)
KESTRAVA_LINK_BUTTON(oGooglePlus, sGooglePlus, googlePlusPage)
KESTRAVA_LINK_BUTTON(oPinterest, sPinterest, pinterestBoard)
KESTRAVA_LINK_BUTTON(oMail, sMail, contactPage)
#undef KESTRAVA_LINK_BUTTON

inline constexpr std::string_view kRatingMessage = "Thanks for playing the game! Why not leave a rating?";
inline constexpr std::string_view kRatingAccept = "Okay!";
inline constexpr std::string_view kRatingDecline = "Not Today!";

void registerShareKinds();

}  // namespace kestrava
