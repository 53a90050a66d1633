// The front end without a window: the frames run as fast as they can, with the input the run is
// given, and pictures of chosen frames written as PNG files by a drawing the build supplies.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/front_end.h"

namespace headless {

struct Shot {
    std::string file;
    long long frame;  // 0 is the world as it starts, before its first frame
};

struct HeadlessOptions {
    std::vector<Shot> shots;
    // Draws a frame as a PNG file; false, with the reason, when it cannot. Unset in a build that
    // cannot draw.
    std::function<bool(const engine::DrawList& list, const std::string& file, std::string& why)> writePng;
    engine::TextureCache* textures = nullptr;  // the drawing's picture store, if it has one
};

class HeadlessFrontEnd : public engine::FrontEnd {
public:
    static constexpr long long kDefaultFrames = 600;

    explicit HeadlessFrontEnd(HeadlessOptions options) : options_(std::move(options)) {}
    engine::TextureCache* textures() override { return options_.textures; }
    // Runs the frames asked for (600 unless told); 1 when a screenshot cannot be written.
    int run(engine::World& world, const engine::FrontEndRun& how) override;

private:
    bool shoot(engine::World& world);

    HeadlessOptions options_;
};

}  // namespace headless
