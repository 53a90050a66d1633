// The instances of the room in play: their creation order, their lists by exact kind, the handles
// that outlive them, the queries by kind and deactivation. The world owns one and fronts for it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/instance.h"
#include "engine/kinds.h"

namespace engine {

class InstanceStore {
public:
    using List = std::vector<std::unique_ptr<Instance>>;

    InstanceStore() = default;
    InstanceStore(const InstanceStore&) = delete;
    InstanceStore& operator=(const InstanceStore&) = delete;

    // Takes a new instance of the kind in: its serial number, its handle and its place in the lists.
    Instance& adopt(std::unique_ptr<Instance> inst, KindId kind);
    // Marks the instance as gone; it leaves the lists at the next removeDead().
    void markDead(Instance& i) {
        i.alive_ = false;
        anyDead_ = true;
        // Only the lists of the kinds that lost someone are combed at removeDead().
        const auto k = static_cast<std::size_t>(i.kind_);
        if (k < deadIn_.size() && !deadIn_[k]) {
            deadIn_[k] = true;
            deadKinds_.push_back(i.kind_);
        }
    }
    // The room ends: every instance is marked gone but the persistent ones, which are woken if they
    // were put to sleep, so that they go on in the next room.
    void markRoomDead();
    void removeDead();
    // Every instance goes at once, without reactions.
    void clear() { instances_.clear(); }

    // Handles give nothing for a destroyed or deactivated instance.
    [[nodiscard]] Instance* get(Handle h) const;

    // Every instance in creation order, the dead ones included until they are removed. The list may
    // grow while it is walked by index (reactions create instances).
    [[nodiscard]] const List& all() const { return instances_; }
    // Every live instance, active or not, in creation order.
    [[nodiscard]] std::vector<const Instance*> alive() const;

    // Each live and active instance in creation order; instances created during the pass join
    // from the next pass on.
    template <typename F>
    void eachActive(F&& fn) const {
        const std::size_t n = instances_.size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = instances_[k].get();
            if (i->alive_ && i->active_) fn(*i);
        }
    }

    // What a step of walk() asks for next.
    enum class Walk { Next, NextKind, Stop };
    // The one walk behind the queries by kind: each live, active instance of the kind or of a kind
    // derived from it, kind by kind, each kind's in creation order.
    template <typename F>
    void walk(KindId k, F&& fn) const {
        auto& kinds = Kinds::registry();
        if (k < 0 || k >= static_cast<KindId>(kinds.size())) return;
        for (KindId d : kinds.info(k).selfAndDescendants) {
            if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
            for (Instance* i : byKind_[static_cast<std::size_t>(d)]) {
                if (!i->alive_ || !i->active_) continue;
                const Walk next = fn(*i);
                if (next == Walk::NextKind) break;
                if (next == Walk::Stop) return;
            }
        }
    }

    // Queries by kind; a kind matches every object derived from it; deactivated instances are absent.
    [[nodiscard]] Instance* first(KindId k) const;
    [[nodiscard]] int count(KindId k) const;
    [[nodiscard]] Instance* nearest(KindId k, double x, double y) const;
    // In creation order, over the instances there are when it starts.
    template <typename F>
    void forEach(KindId k, F&& fn) const {
        const Lent picked(*this);
        gather(k, picked.list);
        for (Instance* i : picked.list)
            if (i->alive_ && i->active_) fn(*i);
    }

    // A deactivated instance neither updates, runs its timers, touches nor draws.
    void deactivateAll(const std::vector<KindId>& except, const Instance* alsoKeep);
    void deactivateRegion(const Rect& r, bool inside, const Instance* keep);
    void deactivateKind(KindId k);
    void deactivate(Instance& i);
    void activateAll();
    void activateRegion(const Rect& r, bool inside);
    void activateKind(KindId k);
    // The finger is off the glass: no instance has it inside any more.
    void clearPointerInside() {
        for (auto& p : instances_) p->pointerInside_ = false;
    }

private:
    struct Slot {
        Instance* ptr = nullptr;
        std::uint32_t generation = 0;
    };
    static void setActive(Instance& i, bool active);

    // The instances of a kind and its descendants, in creation order, into `out`.
    void gather(KindId k, std::vector<Instance*>& out) const;
    // A list lent to one forEach for its pass, kept for the next one: passes nest (a reaction asks
    // again), each with its own list, and none allocates once the lists have grown.
    struct Lent {
        explicit Lent(const InstanceStore& s)
            : store(s), list(s.depth_ < s.lists_.size() ? s.lists_[s.depth_] : s.lists_.emplace_back()) {
            ++s.depth_;
            list.clear();
        }
        ~Lent() { --store.depth_; }
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
        const InstanceStore& store;
        std::vector<Instance*>& list;
    };

    List instances_;                             // creation order
    std::vector<std::vector<Instance*>> byKind_;  // by exact kind, creation order
    std::vector<bool> deadIn_;                     // by kind: some of its list died since removeDead()
    std::vector<KindId> deadKinds_;                // those kinds
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    long long nextSerial_ = 100001;
    bool anyDead_ = false;
    mutable std::deque<std::vector<Instance*>> lists_;  // forEach's lists, one a nesting depth
    mutable std::size_t depth_ = 0;
    mutable std::vector<Instance*> merged_;             // gather's merging space
};

}  // namespace engine
