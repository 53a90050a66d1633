/*
 * Steps the world without a window, asking the given input for each frame's events before the step
 * and writing the requested screenshots after it. The run ends at its frame count, when the world
 * closes, or with code 1 when a screenshot fails.
 */
#include "platform/headless/front_end.h"

#include <iostream>

namespace headless {

bool HeadlessFrontEnd::shoot(engine::World& world) {
    for (const auto& shot : options_.shots) {
        if (shot.frame != world.frame()) continue;
        if (!options_.writePng) {
            std::cerr << "kestrava: this build cannot draw screenshots\n";
            return false;
        }
        engine::DrawList list;
        world.draw(list);
        std::string why;
        if (!options_.writePng(list, shot.file, why)) {
            std::cerr << "kestrava: " << shot.file << ": " << why << "\n";
            return false;
        }
    }
    return true;
}

int HeadlessFrontEnd::run(engine::World& world, const engine::FrontEndRun& how) {
    const long long frames = how.frames >= 0 ? how.frames : kDefaultFrames;
    if (!shoot(world)) return 1;  // a screenshot at frame 0 shows the world as it starts
    for (long long f = 0; f < frames; ++f) {
        // The input is asked for the frame about to run, not the one just finished.
        const long long frame = world.frame() + 1;
        std::vector<engine::InputEvent> events;
        if (how.input) events = how.input->eventsFor(frame);
        if (how.onInput) how.onInput(frame, events);
        world.step(events);
        if (!shoot(world)) return 1;
        // Checked after the screenshots, so the frame that closes the world still gets its
        // picture.
        if (world.closing()) break;
    }
    return 0;
}

}  // namespace headless
