// The touching pass: for every live, active instance whose kind declares touching reactions, the
// reactions run for each touch target it overlaps, every frame of the overlap.
//
// The broad phase keeps the targets apart by touch group (a kind some kind reacts to touching, with
// its descendants): a shot that reacts only to the ship looks only at ships, however many other shots
// crowd round it. A query far from every member of a group is turned away by the box round them all;
// of a crowded group only the members near its askers are looked at, scanned, or put in a uniform
// grid whose cells are sized for them when many ask; then the shapes of the candidates are compared.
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
    // The targets of one touch group, in creation order, and the box round them all. The first time
    // in a frame that something near them asks about the group, the members near what asks about it
    // (inside the box round the askers' boxes as the pass began) are picked out, in creation order,
    // and put in a grid (in compressed rows) when there are many of them and many ask.
    struct Group {
        std::vector<int> members;  // indices into the entries
        Rect ext{};                // round every member's box
        int queries = 0;           // how many instances may ask about it this frame
        // The box round the askers is kept for a group that had many members in the last frame.
        bool keepsAsked = false;
        Rect asked{};
        bool built = false;
        bool picked = false;       // near holds the members near the askers, not all of them
        std::vector<int> near;
        bool scanned = false;      // too few near, or too seldom asked about, for a grid
        Rect gridExt{};
        double cell = 0, perCell = 0;  // a cell's side, and its inverse (exact: the side is a power of two)
        int nx = 0, ny = 0;
        std::vector<int> cellStart, cellItems;
        // The cells a box covers along x and y, clamped to the grid.
        [[nodiscard]] int cellX(double v) const;
        [[nodiscard]] int cellY(double v) const;
    };
    void build(Group& g);
    void buildGrid(Group& g);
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
