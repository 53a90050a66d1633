// The clouds of the levels. Level clouds stand in the room where the level's designer put them and
// drift down over the ground, drawn at twice their picture's size; when the view stops at the end of
// a level they speed up, so the sky still seems to pass.
#pragma once

#include "core/object.h"
#include "engine/world.h"

namespace kestrava {

// The level's cloud maker: it winds its timer at the level's start and lets it run out.
class oCloudSpawn : public GameObject {
    KIND(oCloudSpawn, GameObject)
public:
    static constexpr int kWait = 100;
    void onCreate() override {
        visible = false;
        timer[0] = kWait;
    }
};

class oCloud : public GameObject {
    KIND(oCloud, GameObject)
public:
    static constexpr double kScale = 2;
    static constexpr double kDrift = 2;        // while the view climbs at its normal 6 px per frame
    static constexpr double kStandingDrift = 6;  // made while the view stands or moves at another speed
    static constexpr double kDepth = 30;       // over the ground, under everything that plays

    // Which of the three cloud pictures (1..3); a placed value, chosen at random when the room gives none.
    int picture = 1;

    static void declare(engine::Declare<oCloud>& d);
    void onCreate() override;
    void onStep() override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

private:
    void showPicture();
    bool pictureDue_ = false;
};

// Registers the clouds, the floating islands and the weather (the game's assembly calls it before any room loads).
void registerSceneryKinds();

}  // namespace kestrava
