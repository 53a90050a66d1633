/*
 * Keeps a room's instances in order and findable. adopt() gives an instance its serial, handle
 * slot and place in two lists; markDead() only flags it, and removeDead() later takes it out of
 * both lists, retires its handle and frees it. In between, the dead still sit in the lists, so
 * queries check the flags. Serials only grow and lists are only appended to, so list order is
 * creation order, which first() and gather() rely on. Deactivation flips a flag and moves nothing.
 */
#include "engine/instances.h"

#include <algorithm>
#include <iterator>

namespace engine {

// The kind must be registered already and equal the instance's kind_: the list is chosen here by
// the argument, but markDead() notes kind_, and with another kind there removeDead() would comb
// the wrong list and leave a dangling pointer in the right one.
Instance& InstanceStore::adopt(std::unique_ptr<Instance> inst, KindId kind) {
    Instance* i = inst.get();
    i->serial_ = nextSerial_++;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].ptr = i;
    i->handle_ = {slot, slots_[slot].generation};
    auto& registry = Kinds::registry();
    const std::size_t kinds = registry.size();
    // Kinds may have been registered since the last adoption. Both tables grow together, because
    // markDead() checks its index against deadIn_ alone and removeDead() then uses it on byKind_.
    if (byKind_.size() < kinds) {
        byKind_.resize(kinds);
        deadIn_.resize(kinds);
    }
    i->info_ = &registry.info(kind);
    byKind_[static_cast<std::size_t>(kind)].push_back(i);
    instances_.push_back(std::move(inst));
    return *i;
}

void InstanceStore::markRoomDead() {
    for (auto& i : instances_) {
        if (!i->alive_) continue;
        if (i->persistent)
            setActive(*i, true);
        else
            markDead(*i);
    }
}

void InstanceStore::removeDead() {
    if (!anyDead_) return;
    anyDead_ = false;
    // The kinds' lists are combed first: their raw pointers are read for alive_, so the instances
    // must still exist, and the last erase frees them.
    for (const KindId k : deadKinds_) {
        std::erase_if(byKind_[static_cast<std::size_t>(k)], [](Instance* i) { return !i->alive_; });
        deadIn_[static_cast<std::size_t>(k)] = false;
    }
    deadKinds_.clear();
    for (auto& inst : instances_)
        if (!inst->alive_) {
            Slot& s = slots_[inst->handle_.slot];
            s.ptr = nullptr;
            // From here old handles no longer match: once {3, 0} is removed the slot stands at
            // generation 1, its next tenant gets {3, 1}, and get({3, 0}) gives null.
            ++s.generation;
            freeSlots_.push_back(inst->handle_.slot);
        }
    std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return !i->alive_; });
}

Instance* InstanceStore::get(Handle h) const {
    // A handle that is none() has the largest slot number and ends here.
    if (h.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot];
    if (s.generation != h.generation || !s.ptr || !s.ptr->alive_ || !s.ptr->active_) return nullptr;
    return s.ptr;
}

std::vector<const Instance*> InstanceStore::alive() const {
    std::vector<const Instance*> out;
    for (const auto& i : instances_)
        if (i->alive_) out.push_back(i.get());
    return out;
}

// ---- queries by kind -------------------------------------------------------------------------------

Instance* InstanceStore::first(KindId k) const {
    // Each kind's list is in creation order, so its first live instance is its oldest.
    Instance* best = nullptr;
    walk(k, [&](Instance& i) {
        if (!best || i.serial_ < best->serial_) best = &i;
        return Walk::NextKind;
    });
    return best;
}

int InstanceStore::count(KindId k) const {
    int n = 0;
    walk(k, [&](Instance&) {
        ++n;
        return Walk::Next;
    });
    return n;
}

Instance* InstanceStore::nearest(KindId k, double px, double py) const {
    Instance* best = nullptr;
    double bestD = 0;
    walk(k, [&](Instance& i) {
        const double dist = pointDistance(px, py, i.x, i.y);
        // The walk goes kind by kind, so at equal distances the serial decides and the oldest
        // wins, whichever kind comes first.
        if (!best || dist < bestD || (dist == bestD && i.serial_ < best->serial_)) {
            best = &i;
            bestD = dist;
        }
        return Walk::Next;
    });
    return best;
}

void InstanceStore::gather(KindId k, std::vector<Instance*>& out) const {
    // Each kind's list is in creation order: the lists are merged, run by run, into one.
    std::size_t runStart = 0;
    auto older = [](const Instance* a, const Instance* b) { return a->serial_ < b->serial_; };
    auto mergeRun = [&] {
        if (runStart == 0 || runStart == out.size()) return;
        merged_.clear();
        std::merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(runStart), out.begin() + static_cast<std::ptrdiff_t>(runStart),
                   out.end(), std::back_inserter(merged_), older);
        out.swap(merged_);
    };
    // With the serials 1 4 in one kind, 2 in the next and 3 5 in a third: at 2 a run starts behind
    // 1 4, at 3 the two merge into 1 2 4 and a new run starts, and the closing mergeRun() gives 1
    // 2 3 4 5. out must come in empty.
    walk(k, [&](Instance& i) {
        if (!out.empty() && out.back()->kind() != i.kind()) {
            mergeRun();
            runStart = out.size();
        }
        out.push_back(&i);
        return Walk::Next;
    });
    mergeRun();
}

// ---- deactivation ----------------------------------------------------------------------------------

void InstanceStore::setActive(Instance& i, bool active) {
    if (i.active_ == active) return;
    i.active_ = active;
    i.pointerInside_ = false;
}

// A kind in `except` covers the kinds derived from it. Those kept are left as they are, so one
// already asleep is not woken.
void InstanceStore::deactivateAll(const std::vector<KindId>& except, const Instance* alsoKeep) {
    auto& kinds = Kinds::registry();
    for (auto& p : instances_) {
        Instance& i = *p;
        if (!i.alive_ || &i == alsoKeep) continue;
        bool keep = false;
        for (KindId k : except)
            if (kinds.isA(i.kind_, k)) keep = true;
        if (!keep) setActive(i, false);
    }
}

namespace {
Rect boundsOf(const Instance& i) {
    Shape s = i.shape();
    // Without a shape the position stands in as a rectangle of no size, so the instance can still
    // be tested against a region.
    if (s.empty()) return {i.x, i.y, i.x, i.y};
    return i.shapeBounds();
}
}  // namespace

void InstanceStore::deactivateRegion(const Rect& r, bool inside, const Instance* keep) {
    for (auto& p : instances_) {
        Instance& i = *p;
        if (!i.alive_ || &i == keep || !i.active_) continue;
        // One comparison serves both ways: with inside true those that overlap r fall asleep, with
        // false those that do not.
        if (boundsOf(i).overlaps(r) == inside) setActive(i, false);
    }
}

void InstanceStore::deactivateKind(KindId k) {
    for (auto& p : instances_)
        if (p->alive_ && p->is(k)) setActive(*p, false);
}

void InstanceStore::deactivate(Instance& i) {
    if (i.alive_) setActive(i, false);
}

void InstanceStore::activateAll() {
    for (auto& p : instances_)
        if (p->alive_) setActive(*p, true);
}

void InstanceStore::activateRegion(const Rect& r, bool inside) {
    for (auto& p : instances_) {
        Instance& i = *p;
        if (i.alive_ && !i.active_ && boundsOf(i).overlaps(r) == inside) setActive(i, true);
    }
}

void InstanceStore::activateKind(KindId k) {
    for (auto& p : instances_)
        if (p->alive_ && p->is(k)) setActive(*p, true);
}

}  // namespace engine
