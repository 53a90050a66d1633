// The ship's pictures as baked: at the lowest place the ship may fly, its bottom edge margin above
// the screen's edge, every ship's body ends on the screen, and its flame starts at the nozzle.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/rules.h"
#include "tools/art/baker.h"

namespace {

const std::string kPlayerArt = std::string(KESTRAVA_SOURCE_DIR) + "/assets/art/player/";

struct Picture {
    art::PictureRow row;
    double originY = 0;
};

Picture picture(const std::string& name) {
    std::ifstream in(kPlayerArt + "manifest.json");
    const auto manifest = nlohmann::json::parse(in);
    for (const auto& s : manifest.at("sprites")) {
        if (s.at("name") != name) continue;
        Picture p;
        p.row.name = name;
        p.row.svg = kPlayerArt + s.at("file").get<std::string>();
        p.row.frames = s.value("frames", 1);
        p.row.width = s.at("width");
        p.row.height = s.at("height");
        p.originY = s.at("origin")[1];
        return p;
    }
    ADD_FAILURE() << name << " is not in the player's manifest";
    return {};
}

// The first and one past the last row of the frame with a pixel a player sees (more than an eighth
// opaque), at one page pixel a room pixel.
std::pair<int, int> seenRows(const art::Image& frame) {
    int first = frame.height, end = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.at(x, y)[3] > 32) {
                first = std::min(first, y);
                end = y + 1;
                break;
            }
    return {first, end};
}

TEST(ShipPicture, EveryShipEndsWithinTheBottomMarginAndItsFlameStartsAtTheNozzle) {
    const Picture fire = picture("sFire");
    const double flameTop = kestrava::kFlameBelow - fire.originY;  // below the ship's position
    for (const auto& frame : art::rasterise(fire.row, 1.0)) {
        const auto [first, end] = seenRows(frame);
        EXPECT_GT(flameTop + end, kestrava::kShipEdgeMargin) << "the flame reaches below the screen";
    }
    for (int type = 1; type <= 6; ++type) {
        const std::string name = "sPlayer" + std::to_string(type);
        SCOPED_TRACE(name);
        const Picture ship = picture(name);
        const auto frames = art::rasterise(ship.row, 1.0);
        ASSERT_EQ(frames.size(), 1U);
        const auto [first, end] = seenRows(frames[0]);
        const double bottom = end - ship.originY;
        EXPECT_LE(bottom, kestrava::kShipEdgeMargin) << "the body runs below the screen at the lowest place";
        EXPECT_GE(bottom, flameTop) << "a gap between the nozzle and the flame";
        EXPECT_GT(bottom, kestrava::kShipEdgeMargin - 20) << "the ship shrank more than the margin asks";
    }
}

}  // namespace
