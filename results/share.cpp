/*
 * Gives each share button its own picture and one common depth; the press behaviour comes from
 * their base class.
 */
#include "results/share.h"

#include "results/boxes.h"

namespace kestrava {

void obj_share_button_facebook::declare(engine::Declare<obj_share_button_facebook>& d) {
    d.sprite(sButtonFacebook);
    d.depth(kBoxButtonDepth);
}

void obj_share_button_twitter::declare(engine::Declare<obj_share_button_twitter>& d) {
    d.sprite(sButtonTwitter);
    d.depth(kBoxButtonDepth);
}

}  // namespace kestrava
