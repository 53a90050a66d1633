/*
 * Keeps a growing table of kinds, indexed by id, and turns what each one declares into flat
 * lookups. Registration only appends an entry and marks the table dirty; finalize() then resolves
 * late names, fills the ancestry table and descendant lists, merges inherited reactions, pictures
 * and depths, and numbers the touch groups. Those steps run in that order because each group is
 * built from the merged reactions and the descendant lists. Anything registered or declared later
 * has its derived data only after another finalize().
 */
#include "engine/kinds.h"

#include "engine/instance.h"

namespace engine {

Kinds& Kinds::registry() {
    // Built on the first call, so code that registers kinds during static initialisation finds it
    // ready whatever the order of the source files.
    static Kinds kinds;
    return kinds;
}

KindId Kinds::addRaw(std::string name, KindId parent) {
    // The id is the entry's index, taken before the push.
    auto id = static_cast<KindId>(kinds_.size());
    KindInfo k;
    k.name = name;
    k.parent = parent;
    kinds_.push_back(std::move(k));
    byName_.emplace(std::move(name), id);
    dirty_ = true;
    return id;
}

KindId Kinds::addMember(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> make,
                        bool wantsPointer) {
    // A name already registered keeps its parent, maker and pointer flag; the new arguments are
    // dropped.
    if (KindId existing = find(name); existing != kNoKind) return existing;
    const KindId id = addRaw(std::move(name), parent);
    info(id).make = std::move(make);
    info(id).wantsPointer = wantsPointer;
    return id;
}

KindId Kinds::addDrawnMember(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> make,
                             SpriteRef sprite, double depth) {
    const KindId id = addMember(std::move(name), parent, std::move(make), false);
    info(id).sprite = sprite;
    info(id).spriteSet = true;
    info(id).depth = depth;
    info(id).depthSet = true;
    return id;
}

KindId Kinds::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? kNoKind : it->second;
}

bool Kinds::isA(KindId kind, KindId base) const {
    if (kind < 0 || base < 0) return false;
    const auto k = static_cast<std::size_t>(kind), b = static_cast<std::size_t>(base);
    // The table answers only when it covers both ids. A kind registered since the last finalize()
    // falls through to the walk up its parents.
    if (k < isA_.size() && b < isA_[k].size()) return isA_[k][b];
    for (KindId c = kind; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)].parent)
        if (c == base) return true;
    return false;
}

void Kinds::finalize() {
    if (finalized()) return;
    const std::size_t n = kinds_.size();
    // A name still not found stays kNoKind and is tried again at the next finalize(), which
    // registering a kind makes due.
    for (auto& k : kinds_)
        for (auto& decl : k.ownTouches)
            if (decl.other == kNoKind && !decl.otherName.empty()) decl.other = find(decl.otherName);
    isA_.assign(n, std::vector<bool>(n, false));
    for (std::size_t k = 0; k < n; ++k)
        for (KindId c = static_cast<KindId>(k); c != kNoKind; c = kinds_[static_cast<std::size_t>(c)].parent)
            isA_[k][static_cast<std::size_t>(c)] = true;
    for (auto& k : kinds_) {
        k.selfAndDescendants.clear();
        k.touchTarget = false;
    }
    // Each list in ascending order: a kind joins its own and its ancestors' lists, kind by kind.
    for (std::size_t k = 0; k < n; ++k)
        for (KindId c = static_cast<KindId>(k); c != kNoKind; c = kinds_[static_cast<std::size_t>(c)].parent)
            kinds_[static_cast<std::size_t>(c)].selfAndDescendants.push_back(static_cast<KindId>(k));
    // Reactions to touching: walk from the root down so a kind's own reaction to an other kind
    // replaces the one it inherits for that same kind.
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<KindId> chain;
        for (KindId c = static_cast<KindId>(k); c != kNoKind; c = kinds_[static_cast<std::size_t>(c)].parent)
            chain.push_back(c);
        std::vector<TouchDecl> merged;
        // The chain runs from the kind up to its root, so reading it backwards puts the root's
        // reactions first.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& decl : kinds_[static_cast<std::size_t>(*it)].ownTouches) {
                if (decl.other == kNoKind) continue;  // names a kind that does not exist (yet)
                bool replaced = false;
                for (auto& m : merged)
                    if (m.other == decl.other) {
                        // Overwriting in place keeps the inherited position: if a base reacts to 4
                        // then 7 and the kind redeclares 4, the order stays 4, 7.
                        m = decl;
                        replaced = true;
                    }
                if (!replaced) merged.push_back(decl);
            }
        kinds_[k].touches = std::move(merged);
        // Inherit the starting picture and depth where the kind names none.
        for (KindId c = kinds_[k].parent; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)].parent) {
            const auto& base = kinds_[static_cast<std::size_t>(c)];
            // The nearest ancestor with a picture wins, since setting the flag stops those further
            // up. Depth is settled separately and may come from another ancestor.
            if (!kinds_[k].spriteSet && base.spriteSet) {
                kinds_[k].sprite = base.sprite;
                kinds_[k].spriteSet = true;
            }
            if (!kinds_[k].depthSet && base.depthSet) {
                kinds_[k].depth = base.depth;
                kinds_[k].depthSet = true;
            }
        }
    }
    // One touch group for every kind some kind reacts to touching, numbered in the order met.
    std::vector<int> groupOf(n, -1);
    std::size_t groups = 0;
    for (auto& k : kinds_) k.touchGroups.clear();
    for (std::size_t k = 0; k < n; ++k)
        for (auto& decl : kinds_[k].touches) {
            // Safe as an index, because the merge left out declarations with no kind.
            const auto other = static_cast<std::size_t>(decl.other);
            if (groupOf[other] < 0) {
                groupOf[other] = static_cast<int>(groups++);
                // Groups may overlap. If kind 1 derives from 0, and reactions to 0 and then 1 are
                // met, group 0 holds both kinds and group 1 holds kind 1 alone, which lists both
                // groups.
                for (KindId d : kinds_[other].selfAndDescendants) {
                    kinds_[static_cast<std::size_t>(d)].touchTarget = true;
                    kinds_[static_cast<std::size_t>(d)].touchGroups.push_back(groupOf[other]);
                }
            }
            decl.group = groupOf[other];
        }
    touchGroupCount_ = groups;
    finalizedSize_ = n;
    dirty_ = false;
}

}  // namespace engine
