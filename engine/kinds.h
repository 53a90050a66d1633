// Kinds of object. Every object of the game is a C++ class with its rule name and its base; the
// registry knows each kind's parent, so "a kind also matches every object derived from it" is one
// lookup. Families given as tables are one class registered under every member's name.
//
// The registry is one table for the whole process, like the C++ type system it mirrors: it is filled
// when kinds are first named and holds no game state, so worlds can still run side by side.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/asset_ref.h"
#include "engine/named_table.h"

namespace engine {

class Instance;
using KindId = int;
constexpr KindId kNoKind = -1;

using TouchReaction = std::function<void(Instance& self, Instance& other)>;

struct TouchDecl {
    KindId other;
    TouchReaction react;
    std::string otherName = {};  // for a kind named before it registers: found when kinds settle
    int group = -1;              // the touch group of `other` (filled by Kinds::finalize())
};

struct KindInfo {
    std::string name;
    KindId parent = kNoKind;
    std::function<std::unique_ptr<Instance>()> make;
    SpriteRef sprite;     // picture an instance starts with (none when empty)
    double depth = 0;     // depth an instance starts with
    bool depthSet = false;
    bool spriteSet = false;
    std::vector<TouchDecl> ownTouches;  // declared by this kind itself
    // Filled by Kinds::finalize():
    std::vector<TouchDecl> touches;     // own and inherited, a kind's own replacing its base's for the same other kind
    std::vector<KindId> selfAndDescendants;
    bool touchTarget = false;           // some kind reacts to touching this one
    // The touch groups this kind belongs to: a group is one kind that some kind reacts to touching,
    // with every kind derived from it, so that a query for reactions to it looks at its members only.
    std::vector<int> touchGroups;
    bool wantsPointer = false;          // reacts to touches on itself (press, release, leave)
};

template <typename T>
class Declare;

class Kinds {
public:
    static Kinds& registry();

    // Registers class T under T::kName with base T::Parent (registering the base first). Idempotent.
    template <typename T>
    KindId add();
    // Registers a member of a family: its own name, its base kind, and how to make one.
    KindId addMember(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> make,
                     bool wantsPointer);
    // Registers a member of a family that draws itself: as addMember, with its picture and its depth.
    KindId addDrawnMember(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> make,
                          SpriteRef sprite, double depth);

    [[nodiscard]] KindId find(std::string_view name) const;
    [[nodiscard]] const KindInfo& info(KindId k) const { return kinds_[static_cast<std::size_t>(k)]; }
    KindInfo& info(KindId k) { return kinds_[static_cast<std::size_t>(k)]; }
    [[nodiscard]] bool isA(KindId kind, KindId base) const;
    [[nodiscard]] std::size_t size() const { return kinds_.size(); }
    [[nodiscard]] const std::string& name(KindId k) const { return kinds_[static_cast<std::size_t>(k)].name; }
    // How many touch groups there are (see KindInfo::touchGroups).
    [[nodiscard]] std::size_t touchGroupCount() const { return touchGroupCount_; }

    // Recomputes inheritance of reactions and the descendant lists; cheap to call again.
    void finalize();
    [[nodiscard]] bool finalized() const { return finalizedSize_ == kinds_.size() && !dirty_; }
    void markDirty() { dirty_ = true; }

private:
    KindId addRaw(std::string name, KindId parent);

    std::deque<KindInfo> kinds_;  // a deque, so a kind's entry stays put while others register
    ByName<KindId> byName_;
    std::vector<std::vector<bool>> isA_;
    std::size_t touchGroupCount_ = 0;
    std::size_t finalizedSize_ = 0;
    bool dirty_ = true;
};

// The kind of class T, registering it on first use.
template <typename T>
KindId kindOf() {
    static const KindId id = Kinds::registry().add<T>();
    return id;
}

// What a class says about itself when registered: its starting picture and depth, and which kinds it
// reacts to touching. A class declares with `static void declare(engine::Declare<Self>& d)`.
template <typename T>
class Declare {
public:
    Declare(Kinds& kinds, KindId self) : kinds_(kinds), self_(self) {}
    void sprite(SpriteRef s) {
        kinds_.info(self_).sprite = s;
        kinds_.info(self_).spriteSet = true;
    }
    void depth(double d) {
        kinds_.info(self_).depth = d;
        kinds_.info(self_).depthSet = true;
    }
    template <typename Other>
    void touching(void (T::*react)(Other&)) {
        const KindId other = kinds_.template add<Other>();  // may register more kinds
        kinds_.info(self_).ownTouches.push_back(
            {other, [react](Instance& a, Instance& b) { (static_cast<T&>(a).*react)(static_cast<Other&>(b)); }});
        kinds_.markDirty();
    }
    // Touching a kind known only by name (a family member, or a kind of another part of the game that
    // may register later); the reaction gets the other as the class given.
    template <typename Other>
    void touchingKind(std::string_view otherKind, void (T::*react)(Other&)) {
        const KindId other = kinds_.find(otherKind);
        kinds_.info(self_).ownTouches.push_back(
            {other, [react](Instance& a, Instance& b) { (static_cast<T&>(a).*react)(static_cast<Other&>(b)); },
             std::string(otherKind)});
        kinds_.markDirty();
    }

private:
    Kinds& kinds_;
    KindId self_;
};

}  // namespace engine
