// The touching pass: for every live, active instance whose kind declares touching reactions, the
// reactions run for each touch target it overlaps, every frame of the overlap. Targets are found
// through a uniform grid (the broad phase), then their shapes are compared.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/instances.h"
#include "engine/mask.h"

namespace engine {

class TouchingPass {
public:
    // Runs the reactions of the instances of the list, in creation order; within one instance, by
    // declaration, then by the other's creation order. Instances created meanwhile wait a frame.
    void run(const InstanceStore::List& instances);

private:
    // Scratch kept between frames to avoid reallocating.
    struct GridEntry {
        Instance* inst;
        Shape shape;
        Rect box;
    };
    std::vector<GridEntry> gridEntries_;
    std::vector<int> cellStart_, cellItems_, cellCount_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t seenStamp_ = 0;
    std::vector<int> candidates_;
};

}  // namespace engine
