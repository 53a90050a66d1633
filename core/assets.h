// The game's pictures and sounds by name: the constants the build writes from the art manifests, the
// sound definitions and the words table (kestrava/asset_ids.h, see tools/ids/), in the game's own
// namespace, so `audio().play(sndHealthPickup)` and `d.sprite(sPlayer1)` are checked by the compiler.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

#include "kestrava/asset_ids.h"

namespace kestrava {

using namespace ids;

// The label picture of a picture number (a `U*` global's value); empty when the words table has
// no such picture.
constexpr engine::SpriteRef labelPicture(double number) {
    const auto n = static_cast<long long>(number < 0 ? number - 0.5 : number + 0.5);
    const auto* it = std::lower_bound(std::begin(kLabelNumbers), std::end(kLabelNumbers), n);
    if (it == std::end(kLabelNumbers) || *it != n) return {};
    return kSprites[kArtSpriteCount + (it - std::begin(kLabelNumbers))];
}

// The picture that object `oX` shows by the family tables' rule, `sX`; empty when the art has none.
// Tables that follow the rule check every row with it in a static_assert.
constexpr engine::SpriteRef pictureOf(std::string_view object) {
    if (object.size() < 2 || object[0] != 'o') return {};
    for (const engine::SpriteRef s : kSprites)
        if (s.name.size() == object.size() && s.name[0] == 's' && s.name.substr(1) == object.substr(1)) return s;
    return {};
}

}  // namespace kestrava
