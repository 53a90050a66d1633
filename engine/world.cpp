#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
Vec2 rotate(Vec2 v, double deg) {
    const double c = dcos(deg), s = dsin(deg);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}
}  // namespace

// ---- the view ------------------------------------------------------------------------------------

Vec2 View::displayToRoom(double dx, double dy) const {
    const double ox = (dx - portX - portW / 2) * (w / portW);
    const double oy = (dy - portY - portH / 2) * (h / portH);
    const Vec2 r = rotate({ox, oy}, angle);
    return {x + w / 2 + r.x, y + h / 2 + r.y};
}

Vec2 View::roomToDisplay(double rx, double ry) const {
    const Vec2 r = rotate({rx - x - w / 2, ry - y - h / 2}, -angle);
    return {portX + portW / 2 + r.x * (portW / w), portY + portH / 2 + r.y * (portH / h)};
}

// ---- set-up --------------------------------------------------------------------------------------

World::World(const SpriteLibrary& sprites, const PathLibrary& paths, const ScheduleLibrary& schedules,
             Services services, std::uint64_t seed)
    : sprites_(sprites), paths_(paths), schedules_(schedules), services_(services), random_(seed) {
    Kinds::registry().finalize();
}

World::~World() {
    // Instances go without reactions: the world is simply over.
    instances_.clear();
}

void World::addRoom(RoomDef room) {
    checkRoom(room);
    std::string name = room.name;
    rooms_[name] = std::move(room);
}

const RoomDef& World::room(const std::string& name) {
    if (auto it = rooms_.find(name); it != rooms_.end()) return it->second;
    const bool isFile = name.size() > 4 && name.ends_with(".tmj");
    const std::string file = isFile ? name : roomFolder_ + "/" + name + ".tmj";
    RoomDef def = loadRoomFile(file, sprites_);
    if (!isFile) def.name = name;
    auto [it, inserted] = rooms_.emplace(name, std::move(def));
    return it->second;
}

std::optional<ViewSetup> World::roomView(const std::string& room) const {
    auto it = roomViews_.find(room);
    if (it == roomViews_.end()) return std::nullopt;
    return it->second;
}

int World::roomIndex() const {
    auto it = std::find(roomOrder_.begin(), roomOrder_.end(), current_);
    return it == roomOrder_.end() ? -1 : static_cast<int>(it - roomOrder_.begin());
}

void World::goNext() {
    const int i = roomIndex();
    if (i >= 0 && i + 1 < static_cast<int>(roomOrder_.size())) goTo(roomOrder_[static_cast<std::size_t>(i) + 1]);
}

void World::start(const std::string& room) {
    if (!current_.empty()) leaveRoom();
    enterRoom(room);
    removeDead();
}

void World::leaveRoom() {
    eachActive([](Instance& i) { i.onRoomEnd(); });
    for (auto& i : instances_) {
        if (i->alive_) {
            i->alive_ = false;
            anyDead_ = true;
        }
    }
    removeDead();
    particles_.clear();
    backgrounds_.clear();
}

void World::enterRoom(const std::string& name) {
    const RoomDef& def = room(name);
    current_ = name;
    roomWidth_ = def.width;
    roomHeight_ = def.height;
    roomColour_ = def.colour;
    backgrounds_ = def.backgrounds;
    for (auto& b : backgrounds_)
        if (b.sprite == kNoSprite) b.sprite = sprites_.find(b.picture);
    const ViewSetup v = roomView(name).value_or(def.view);
    view_ = View{v.x, v.y, v.w, v.h, v.portX, v.portY, v.portW, v.portH, v.angle, v.visible};
    roomFrame_ = 0;
    touchRoom_ = view_.displayToRoom(touchDisplay_.x, touchDisplay_.y);
    // Placed instances in the map's order, each given its placed values before anything else runs.
    for (const auto& p : def.instances) {
        Instance* inst = create(p.kind, p.x, p.y);
        if (!inst) continue;
        for (const auto& [key, value] : p.values) inst->setProperty(key, value);
    }
    if (roomCode_) roomCode_(*this, name);
    eachActive([](Instance& i) { i.onRoomStart(); });
}

// ---- instances -----------------------------------------------------------------------------------

Instance* World::create(KindId kind, double px, double py) {
    auto& kinds = Kinds::registry();
    if (kind < 0 || kind >= static_cast<KindId>(kinds.size())) return nullptr;
    // A kind first named in the middle of a frame is settled at the next frame's start, so that the
    // touching lists being walked stay as they are.
    if (!kinds.finalized() && !inFrame_) kinds.finalize();
    const KindInfo& info = kinds.info(kind);
    if (!info.make) return nullptr;
    std::unique_ptr<Instance> inst = info.make();
    Instance* i = inst.get();
    i->world_ = this;
    i->kind_ = kind;
    i->x = i->xstart = i->xprevious = px;
    i->y = i->ystart = i->yprevious = py;
    i->serial_ = nextSerial_++;
    if (info.spriteSet) i->sprite = sprites_.find(info.sprite);
    if (info.depthSet) i->depth = info.depth;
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
    if (byKind_.size() < kinds.size()) byKind_.resize(kinds.size());
    byKind_[static_cast<std::size_t>(kind)].push_back(i);
    instances_.push_back(std::move(inst));
    i->onCreate();
    return i;
}

Instance* World::create(std::string_view kind, double px, double py) {
    const KindId k = Kinds::registry().find(kind);
    if (k == kNoKind) {
        std::cerr << "kestrava: no such object \"" << kind << "\"\n";
        return nullptr;
    }
    return create(k, px, py);
}

void World::destroy(Instance& i) {
    if (!i.alive_) return;
    i.alive_ = false;
    anyDead_ = true;
    i.onDestroy();
}

Instance* World::get(Handle h) const {
    if (h.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot];
    if (s.generation != h.generation || !s.ptr || !s.ptr->alive_ || !s.ptr->active_) return nullptr;
    return s.ptr;
}

void World::removeDead() {
    if (!anyDead_) return;
    anyDead_ = false;
    for (auto& list : byKind_) std::erase_if(list, [](Instance* i) { return !i->alive_; });
    for (auto& inst : instances_)
        if (!inst->alive_) {
            Slot& s = slots_[inst->handle_.slot];
            s.ptr = nullptr;
            ++s.generation;
            freeSlots_.push_back(inst->handle_.slot);
        }
    std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return !i->alive_; });
}

template <typename F>
void World::eachActive(F&& fn) {
    // Instances created during a pass join from the next pass on.
    const std::size_t n = instances_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = instances_[k].get();
        if (i->alive_ && i->active_) fn(*i);
    }
}

Instance* World::first(KindId k) const {
    auto& kinds = Kinds::registry();
    if (k < 0 || k >= static_cast<KindId>(kinds.size())) return nullptr;
    Instance* best = nullptr;
    for (KindId d : kinds.info(k).selfAndDescendants) {
        if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
        for (Instance* i : byKind_[static_cast<std::size_t>(d)])
            if (i->alive_ && i->active_) {
                if (!best || i->serial_ < best->serial_) best = i;
                break;
            }
    }
    return best;
}

int World::count(KindId k) const {
    auto& kinds = Kinds::registry();
    if (k < 0 || k >= static_cast<KindId>(kinds.size())) return 0;
    int n = 0;
    for (KindId d : kinds.info(k).selfAndDescendants) {
        if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
        for (Instance* i : byKind_[static_cast<std::size_t>(d)])
            if (i->alive_ && i->active_) ++n;
    }
    return n;
}

Instance* World::nearest(KindId k, double px, double py) const {
    auto& kinds = Kinds::registry();
    if (k < 0 || k >= static_cast<KindId>(kinds.size())) return nullptr;
    Instance* best = nullptr;
    double bestD = 0;
    for (KindId d : kinds.info(k).selfAndDescendants) {
        if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
        for (Instance* i : byKind_[static_cast<std::size_t>(d)]) {
            if (!i->alive_ || !i->active_) continue;
            const double dist = pointDistance(px, py, i->x, i->y);
            if (!best || dist < bestD || (dist == bestD && i->serial_ < best->serial_)) {
                best = i;
                bestD = dist;
            }
        }
    }
    return best;
}

void World::forEach(KindId k, const std::function<void(Instance&)>& fn) {
    auto& kinds = Kinds::registry();
    if (k < 0 || k >= static_cast<KindId>(kinds.size())) return;
    std::vector<Instance*> picked;
    for (KindId d : kinds.info(k).selfAndDescendants) {
        if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
        for (Instance* i : byKind_[static_cast<std::size_t>(d)])
            if (i->alive_ && i->active_) picked.push_back(i);
    }
    std::sort(picked.begin(), picked.end(), [](Instance* a, Instance* b) { return a->serial_ < b->serial_; });
    for (Instance* i : picked)
        if (i->alive_ && i->active_) fn(*i);
}

std::vector<const Instance*> World::allInstances() const {
    std::vector<const Instance*> out;
    for (const auto& i : instances_)
        if (i->alive_) out.push_back(i.get());
    return out;
}

// ---- deactivation --------------------------------------------------------------------------------

void World::setActive(Instance& i, bool active) {
    if (i.active_ == active) return;
    i.active_ = active;
    i.pointerInside_ = false;
}

void World::deactivateAll(const std::vector<KindId>& except, const Instance* alsoKeep) {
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
    if (s.empty()) return {i.x, i.y, i.x, i.y};
    return s.bounds();
}
}  // namespace

void World::deactivateRegion(const Rect& r, bool inside, const Instance* keep) {
    for (auto& p : instances_) {
        Instance& i = *p;
        if (!i.alive_ || &i == keep || !i.active_) continue;
        if (boundsOf(i).overlaps(r) == inside) setActive(i, false);
    }
}

void World::deactivateKind(KindId k) {
    for (auto& p : instances_)
        if (p->alive_ && p->is(k)) setActive(*p, false);
}

void World::activateAll() {
    for (auto& p : instances_)
        if (p->alive_) setActive(*p, true);
}

void World::activateRegion(const Rect& r, bool inside) {
    for (auto& p : instances_) {
        Instance& i = *p;
        if (i.alive_ && !i.active_ && boundsOf(i).overlaps(r) == inside) setActive(i, true);
    }
}

void World::activateKind(KindId k) {
    for (auto& p : instances_)
        if (p->alive_ && p->is(k)) setActive(*p, true);
}

BackgroundLayer& World::background(int i) {
    if (i < 0) i = 0;
    if (static_cast<std::size_t>(i) >= backgrounds_.size()) backgrounds_.resize(static_cast<std::size_t>(i) + 1);
    return backgrounds_[static_cast<std::size_t>(i)];
}

ParticleSystem& World::createParticles(double depth) {
    particles_.push_back(std::make_unique<ParticleSystem>(depth));
    return *particles_.back();
}

// ---- the frame -----------------------------------------------------------------------------------

void World::step(const std::vector<InputEvent>& input) {
    if (!Kinds::registry().finalized()) Kinds::registry().finalize();
    inFrame_ = true;
    ++frame_;
    ++roomFrame_;
    runSchedules();
    runTimers();
    runTouchInput(input);
    eachActive([](Instance& i) { i.onStep(); });
    runMotion();
    runTouching();
    eachActive([](Instance& i) { i.onEndStep(); });
    if (services_.audio) services_.audio->advanceFrame();
    inFrame_ = false;
    if (pendingRoom_) {
        const std::string next = *pendingRoom_;
        pendingRoom_.reset();
        try {
            room(next);  // load (and check) before leaving the room we are in
            leaveRoom();
            enterRoom(next);
        } catch (const std::exception& e) {
            std::cerr << "kestrava: " << e.what() << "\n";
        }
    }
    removeDead();
}

void World::runSchedules() {
    eachActive([&](Instance& owner) {
        if (owner.schedule_ == kNoSchedule) return;
        const Schedule& s = schedules_.get(owner.schedule_);
        const ScheduleId running = owner.schedule_;
        const long long pos = owner.schedulePos_;
        for (const Moment& m : s.moments) {
            if (m.frame != pos) continue;
            for (const auto& action : m.actions) {
                if (!owner.alive_ || owner.schedule_ != running) return;
                auto it = actions_.find(action.at("do").get<std::string>());
                if (it != actions_.end()) it->second(owner, action);
            }
        }
        if (owner.schedule_ != running || owner.schedulePos_ != pos) return;  // restarted by an action
        owner.schedulePos_ = pos + 1;
        if (s.moments.empty() || owner.schedulePos_ > s.moments.back().frame) owner.schedule_ = kNoSchedule;
    });
}

void World::runTimers() {
    // Marks a timer that fell due in this frame and has not fired yet. A reaction that writes the
    // timer before its turn (re-arming it, or switching it off with 0 or less) overrides the firing.
    constexpr int kSpent = std::numeric_limits<int>::min();
    eachActive([](Instance& i) {
        bool any = false;
        for (auto& t : i.timer)
            if (t > 0 && --t == 0) {
                t = kSpent;
                any = true;
            }
        if (!any) return;
        for (int t = 0; t < kTimerCount; ++t) {
            auto& value = i.timer[static_cast<std::size_t>(t)];
            if (value != kSpent) continue;
            if (!i.alive_ || !i.active_) {
                value = 1;  // held by a deactivation in this frame: it falls due when woken
                continue;
            }
            value = 0;
            i.onTimer(t);
        }
    });
}

void World::runTouchInput(const std::vector<InputEvent>& input) {
    auto& kinds = Kinds::registry();
    auto under = [&](auto&& fn) {
        eachActive([&](Instance& i) {
            if (kinds.info(i.kind_).wantsPointer && i.shape().contains(touchRoom_.x, touchRoom_.y)) fn(i);
        });
    };
    touchRoom_ = view_.displayToRoom(touchDisplay_.x, touchDisplay_.y);
    for (const auto& ev : input) {
        switch (ev.type) {
            case InputEvent::Type::Press:
                touchHeld_ = true;
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view_.displayToRoom(ev.x, ev.y);
                eachActive([](Instance& i) { i.onPressAnywhere(); });
                under([](Instance& i) {
                    i.pointerInside_ = true;
                    i.onPress();
                });
                break;
            case InputEvent::Type::Move:
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view_.displayToRoom(ev.x, ev.y);
                break;
            case InputEvent::Type::Release:
                touchDisplay_ = {ev.x, ev.y};
                touchRoom_ = view_.displayToRoom(ev.x, ev.y);
                touchHeld_ = false;
                eachActive([](Instance& i) { i.onReleaseAnywhere(); });
                under([](Instance& i) { i.onRelease(); });
                // The finger is off the glass: nothing is under it any more, and nothing is left.
                for (auto& p : instances_) p->pointerInside_ = false;
                break;
            case InputEvent::Type::Back: eachActive([](Instance& i) { i.onBackKey(); }); break;
            case InputEvent::Type::KeyDown: keys_[static_cast<std::size_t>(ev.key)] = true; break;
            case InputEvent::Type::KeyUp: keys_[static_cast<std::size_t>(ev.key)] = false; break;
        }
    }
    if (touchHeld_) eachActive([](Instance& i) { i.onHoldAnywhere(); });
    if (!touchHeld_) return;
    // A held touch that slides off an object leaves it.
    eachActive([&](Instance& i) {
        if (!kinds.info(i.kind_).wantsPointer) return;
        const bool inside = i.shape().contains(touchRoom_.x, touchRoom_.y);
        if (i.pointerInside_ && !inside) {
            i.pointerInside_ = false;
            i.onLeave();
        } else {
            i.pointerInside_ = inside;
        }
    });
}

void World::advancePath(Instance& i) {
    const Path& p = paths_.get(i.path_);
    const double len = p.length();
    const unsigned run = i.pathRun_;
    i.pathDistance_ += i.pathSpeed_;
    const Vec2 shift{p.end().x - p.start().x, p.end().y - p.start().y};
    while (len > 0 && i.path_ != kNoPath && (i.pathDistance_ >= len || i.pathDistance_ < 0)) {
        const bool forward = i.pathDistance_ >= len;
        if (i.pathEnd_ == PathEnd::Stop) {
            const Vec2 at = forward ? p.end() : p.start();
            i.x = i.pathOffset_.x + at.x;
            i.y = i.pathOffset_.y + at.y;
            i.endPath();
            i.setSpeed(0);
            i.onPathEnd();
            return;
        }
        // Continue: go on from the end point along the path again.
        if (forward) {
            i.pathDistance_ -= len;
            i.pathOffset_.x += shift.x;
            i.pathOffset_.y += shift.y;
        } else {
            i.pathDistance_ += len;
            i.pathOffset_.x -= shift.x;
            i.pathOffset_.y -= shift.y;
        }
        i.onPathEnd();
        if (i.pathRun_ != run) return;  // the reaction started another path or ended this one
    }
    if (i.path_ == kNoPath) return;
    const Vec2 at = p.pointAt(i.pathDistance_);
    i.x = i.pathOffset_.x + at.x;
    i.y = i.pathOffset_.y + at.y;
    double dir = p.directionAt(i.pathDistance_);
    if (i.pathSpeed_ < 0) dir = std::fmod(dir + 180.0, 360.0);
    i.speed_ = std::abs(i.pathSpeed_);
    i.setDirection(dir);
}

void World::runMotion() {
    eachActive([&](Instance& i) {
        i.xprevious = i.x;
        i.yprevious = i.y;
        if (i.path_ != kNoPath && paths_.valid(i.path_)) {
            advancePath(i);
        } else {
            if (i.friction != 0 && i.speed_ != 0) i.setSpeed(std::max(0.0, i.speed_ - i.friction));
            if (i.gravity != 0) {
                const double hs = i.hspeed_ + lengthdirX(i.gravity, i.gravityDirection);
                const double vs = i.vspeed_ + lengthdirY(i.gravity, i.gravityDirection);
                i.hspeed_ = hs;
                i.setVspeed(vs);
            }
            i.x += i.hspeed_;
            i.y += i.vspeed_;
        }
        if (sprites_.valid(i.sprite) && i.imageSpeed != 0) {
            const double frames = sprites_.info(i.sprite).frames;
            i.imageIndex += i.imageSpeed;
            if (i.imageIndex >= frames) {
                i.imageIndex -= frames;
                i.onAnimationEnd();
            } else if (i.imageIndex < 0) {
                i.imageIndex += frames;
                i.onAnimationEnd();
            }
        }
    });
    for (auto& b : backgrounds_) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
    for (auto& ps : particles_) ps->advance(random_);
}

void World::runTouching() {
    auto& kinds = Kinds::registry();
    gridEntries_.clear();
    for (auto& p : instances_) {
        Instance& i = *p;
        if (!i.alive_ || !i.active_ || !kinds.info(i.kind_).touchTarget) continue;
        Shape s = i.shape();
        if (s.empty()) continue;
        gridEntries_.push_back({&i, s, s.bounds()});
    }
    if (gridEntries_.empty()) return;

    // A uniform grid over the targets' extent, in compressed rows: cost grows with the number of
    // instances, not with the room.
    Rect ext = gridEntries_.front().box;
    for (const auto& e : gridEntries_) {
        ext.left = std::min(ext.left, e.box.left);
        ext.top = std::min(ext.top, e.box.top);
        ext.right = std::max(ext.right, e.box.right);
        ext.bottom = std::max(ext.bottom, e.box.bottom);
    }
    double cell = 128;
    auto cellsAlong = [&](double span) { return std::max(1, static_cast<int>(std::floor(span / cell)) + 1); };
    int nx = cellsAlong(ext.right - ext.left), ny = cellsAlong(ext.bottom - ext.top);
    const double budget = 4.0 * static_cast<double>(gridEntries_.size()) + 4096;
    while (static_cast<double>(nx) * ny > budget) {
        cell *= 2;
        nx = cellsAlong(ext.right - ext.left);
        ny = cellsAlong(ext.bottom - ext.top);
    }
    auto cellX = [&](double v) { return std::clamp(static_cast<int>(std::floor((v - ext.left) / cell)), 0, nx - 1); };
    auto cellY = [&](double v) { return std::clamp(static_cast<int>(std::floor((v - ext.top) / cell)), 0, ny - 1); };
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    cellCount_.assign(cells + 1, 0);
    for (const auto& e : gridEntries_)
        for (int cy = cellY(e.box.top); cy <= cellY(e.box.bottom); ++cy)
            for (int cx = cellX(e.box.left); cx <= cellX(e.box.right); ++cx)
                ++cellCount_[static_cast<std::size_t>(cy) * nx + cx];
    cellStart_.assign(cells + 1, 0);
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + cellCount_[c];
    cellItems_.resize(static_cast<std::size_t>(cellStart_[cells]));
    std::fill(cellCount_.begin(), cellCount_.end(), 0);
    for (std::size_t k = 0; k < gridEntries_.size(); ++k) {
        const auto& e = gridEntries_[k];
        for (int cy = cellY(e.box.top); cy <= cellY(e.box.bottom); ++cy)
            for (int cx = cellX(e.box.left); cx <= cellX(e.box.right); ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy) * nx + cx;
                cellItems_[static_cast<std::size_t>(cellStart_[c] + cellCount_[c]++)] = static_cast<int>(k);
            }
    }
    if (seen_.size() < gridEntries_.size()) seen_.assign(gridEntries_.size(), 0);

    std::vector<int> candidates;
    const std::size_t n = instances_.size();
    for (std::size_t idx = 0; idx < n; ++idx) {
        Instance& self = *instances_[idx];
        if (!self.alive_ || !self.active_) continue;
        const auto& touches = kinds.info(self.kind_).touches;
        if (touches.empty()) continue;
        const Shape mine = self.shape();
        if (mine.empty()) continue;
        const Rect box = mine.bounds();
        if (box.right < ext.left || box.left > ext.right || box.bottom < ext.top || box.top > ext.bottom) continue;
        if (++seenStamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            seenStamp_ = 1;
        }
        candidates.clear();
        for (int cy = cellY(box.top); cy <= cellY(box.bottom); ++cy)
            for (int cx = cellX(box.left); cx <= cellX(box.right); ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy) * nx + cx;
                for (int s = cellStart_[c]; s < cellStart_[c + 1]; ++s) {
                    const int k = cellItems_[static_cast<std::size_t>(s)];
                    if (seen_[static_cast<std::size_t>(k)] == seenStamp_) continue;
                    seen_[static_cast<std::size_t>(k)] = seenStamp_;
                    if (gridEntries_[static_cast<std::size_t>(k)].inst != &self &&
                        gridEntries_[static_cast<std::size_t>(k)].box.overlaps(box))
                        candidates.push_back(k);
                }
            }
        if (candidates.empty()) continue;
        std::sort(candidates.begin(), candidates.end());  // entries are in creation order
        for (const auto& decl : touches) {
            for (int k : candidates) {
                if (!self.alive_ || !self.active_) break;
                const auto& e = gridEntries_[static_cast<std::size_t>(k)];
                Instance& other = *e.inst;
                if (!other.alive_ || !other.active_ || !kinds.isA(other.kind_, decl.other)) continue;
                if (overlaps(mine, e.shape)) decl.react(self, other);
            }
        }
    }
}

// ---- drawing -------------------------------------------------------------------------------------

void World::draw(DrawList& out) {
    out.clear();
    out.viewX = view_.x;
    out.viewY = view_.y;
    out.viewW = view_.w;
    out.viewH = view_.h;
    out.viewAngle = view_.angle;
    out.portW = view_.portW;
    out.portH = view_.portH;
    out.clearColour = roomColour_;
    Draw d(out, defaultFont_);
    for (const auto& b : backgrounds_)
        if (b.visible && !b.foreground && b.sprite != kNoSprite) d.background(b.sprite, b.x, b.y, b.tileX, b.tileY, b.alpha);

    struct Item {
        double depth;
        long long order;
        Instance* inst;
        ParticleSystem* particles;
    };
    std::vector<Item> items;
    items.reserve(instances_.size() + particles_.size());
    for (auto& p : instances_)
        if (p->alive_ && p->active_) items.push_back({p->depth, p->serial_, p.get(), nullptr});
    for (auto& ps : particles_) items.push_back({ps->depth(), 0, nullptr, ps.get()});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    for (const auto& it : items) {
        if (it.particles) {
            d.setOwner(0);
            it.particles->draw(d);
            continue;
        }
        if (!it.inst->visible || !it.inst->alive_) continue;
        d.setOwner(it.inst->serial_);
        it.inst->onDraw(d);
        d.reset();
    }
    d.setOwner(0);
    for (const auto& b : backgrounds_)
        if (b.visible && b.foreground && b.sprite != kNoSprite) d.background(b.sprite, b.x, b.y, b.tileX, b.tileY, b.alpha);
    for (const auto& it : items) {
        if (!it.inst || !it.inst->visible || !it.inst->alive_) continue;
        d.setOwner(it.inst->serial_);
        it.inst->onDrawAfter(d);
        d.reset();
    }
    d.setScreen(true);
    for (const auto& it : items) {
        if (!it.inst || !it.inst->visible || !it.inst->alive_) continue;
        d.setOwner(it.inst->serial_);
        it.inst->onDrawOverlay(d);
        d.reset();
    }
    d.setScreen(false);
}

// ---- the dump ------------------------------------------------------------------------------------

nlohmann::json World::dump() const {
    using nlohmann::json;
    json out;
    out["frame"] = frame_;
    out["room"] = current_;
    out["globals"] = state_ ? state_->toJson() : json::object();
    out["view"] = {{"x", view_.x}, {"y", view_.y}, {"w", view_.w}, {"h", view_.h}, {"angle", view_.angle}};
    json list = json::array();
    std::map<std::string, int> counts;
    for (const auto& p : instances_) {
        const Instance& i = *p;
        if (!i.alive_) continue;
        json row{{"object", i.kindName()},
                 {"id", i.serial_},
                 {"x", i.x},
                 {"y", i.y},
                 {"active", i.active_},
                 {"visible", i.visible},
                 {"depth", i.depth},
                 {"sprite", sprites_.valid(i.sprite) ? json(sprites_.info(i.sprite).name) : json(nullptr)},
                 {"image_index", i.imageIndex},
                 {"timers", i.timer}};
        json own = json::object();
        i.describe(own);
        if (!own.empty()) row["values"] = own;
        list.push_back(std::move(row));
        if (i.active_) ++counts[i.kindName()];
    }
    out["instances"] = std::move(list);
    out["counts"] = counts;
    out["sounds"] = services_.audio ? json(services_.audio->playing()) : json::array();
    return out;
}

}  // namespace engine
