// The touching pass: for every live, active instance whose kind declares touching reactions, the
// reactions run for each touch target it overlaps, every frame of the overlap.
//
// The broad phase keeps the targets apart by touch group (a kind some kind reacts to touching, with
// its descendants): a shot that reacts only to the ship looks only at ships, however many other shots
// crowd round it. Each group's targets go into a uniform grid whose cells are sized for them; then
// the shapes of the candidates are compared.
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
    struct GridEntry {
        Instance* inst;
        Shape shape;
        Rect box;
    };
    // The targets of one touch group, in creation order, the box round them all, and their grid (in
    // compressed rows), built the first time in a frame that something near them asks about the group.
    struct Group {
        std::vector<int> members;  // indices into the entries
        Rect ext{};                // round every member's box
        int queries = 0;           // how many instances may ask about it this frame
        bool built = false;
        bool scanned = false;      // too small or too seldom asked about for a grid
        double cell = 0, perCell = 0;  // a cell's side, and its inverse (exact: the side is a power of two)
        int nx = 0, ny = 0;
        std::vector<int> cellStart, cellItems;
        // The cells a box covers along x and y, clamped to the grid.
        [[nodiscard]] int cellX(double v) const;
        [[nodiscard]] int cellY(double v) const;
    };
    void build(Group& g);
    // Fills candidates_ with the group's members, other than `self`, whose boxes overlap `box`, in
    // creation order.
    void gather(Group& g, const Instance& self, const Rect& box);

    // Scratch kept between frames to avoid reallocating.
    std::vector<GridEntry> gridEntries_;
    std::vector<Group> groups_;
    std::vector<int> cellCount_;
    struct Span {
        int left, top, right, bottom;
    };
    std::vector<Span> spans_;  // the cells of each member of the group being built
    std::vector<std::uint32_t> seen_;
    std::uint32_t seenStamp_ = 0;
    std::vector<int> candidates_;
};

}  // namespace engine
