// The two share buttons that the win box and the game-over box create and carry. Here they show
// themselves and their pressed look; posting the result to the social networks belongs to the
// platform services, which take these buttons over.
#pragma once

#include "core/object.h"

namespace kestrava {

class ShareButton : public GameObject {
public:
    enum Frame : int { kNormal = 0, kPressed = 1 };
    void onCreate() override { imageSpeed = 0; }
    void onPress() override { imageIndex = kPressed; }
    void onLeave() override { imageIndex = kNormal; }
    void onRelease() override { imageIndex = kNormal; }
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }
};

class obj_share_button_facebook : public ShareButton {
    KIND(obj_share_button_facebook, GameObject)
public:
    static void declare(engine::Declare<obj_share_button_facebook>& d);
};

class obj_share_button_twitter : public ShareButton {
    KIND(obj_share_button_twitter, GameObject)
public:
    static void declare(engine::Declare<obj_share_button_twitter>& d);
};

}  // namespace kestrava
