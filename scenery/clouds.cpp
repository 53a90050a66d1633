#include "scenery/clouds.h"

#include <array>
#include <string>

#include "core/links.h"
#include "scenery/islands.h"
#include "scenery/menu_clouds.h"
#include "scenery/weather.h"

namespace kestrava {

namespace {
constexpr std::array<engine::SpriteRef, 3> kCloudPictures = {sCloud1, sCloud2, sCloud3};
constexpr double kFasterAfterSlow = 6, kFasterAfterFast = 7;
// A cloud this far below the view has passed for good: the view never goes back down.
constexpr double kGoneBelow = kBaseViewHeight;
}  // namespace

void oCloud::declare(engine::Declare<oCloud>& d) {
    d.sprite(sCloud1);
    d.depth(kDepth);
}

void oCloud::onCreate() {
    setVspeed(g().viewMovement == 6 ? kDrift : kStandingDrift);
    imageXscale = imageYscale = kScale;
    picture = static_cast<int>(random().range(1, 3));
    showPicture();
}

void oCloud::showPicture() {
    sprite = spriteOf(kCloudPictures[static_cast<std::size_t>(picture - 1)]);
    pictureDue_ = false;
}

bool oCloud::setProperty(std::string_view name, const engine::PropertyValue& value) {
    if (name != "picture") return false;
    const double* n = std::get_if<double>(&value);
    if (!n || *n < 1 || *n > 3) return false;
    // Room checks ask a bare instance, outside any world: the picture is put on at the next frame.
    picture = static_cast<int>(*n);
    pictureDue_ = true;
    return true;
}

void oCloud::onStep() {
    if (pictureDue_) showPicture();
    const engine::View& v = view();
    if (y > v.y + v.h + kGoneBelow) destroy();
}

void oCloud::describe(nlohmann::json& out) const { out["picture"] = picture; }

void speedUpClouds(engine::World& w) {
    const auto* first = w.first<oCloud>();
    if (!first) return;
    const double faster = first->vspeed() == oCloud::kDrift ? kFasterAfterSlow : kFasterAfterFast;
    w.forEach<oCloud>([&](oCloud& c) { c.setVspeed(faster); });
}

void registerSceneryKinds() {
    engine::kindOf<oCloudSpawn>();
    engine::kindOf<oCloud>();
    registerFloatingIslands();
    registerMenuClouds();
    registerWeatherKinds();
}

KESTRAVA_BIND_KIND(oCloudSpawn)

}  // namespace kestrava
