/*
 * Runs the life of a room: entering it, advancing it a frame at a time, drawing it and describing
 * it as JSON. A step passes each stage's results to the next, so timers and input act before
 * motion, and overlaps are tested on the moved positions. Destroyed instances are only marked
 * during a frame and are swept at its end, which keeps pointers held by the running loops valid.
 * Room changes also wait until the reactions are over. Drawing works from the state the last step
 * left and advances nothing.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace engine {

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


// The old room is left before the new one is looked up, and a loading error goes to the caller,
// unlike a room change in step(). The final sweep takes away what was destroyed while the room was
// being set up.
void World::start(const std::string& room) {
    if (!rooms_.current().empty()) leaveRoom();
    enterRoom(room);
    instances_.removeDead();
}

// The room-end reactions come first, while the instances, particles and backgrounds they may use
// are all still there.
void World::leaveRoom() {
    instances_.eachActive([](Instance& i) { i.onRoomEnd(); });
    instances_.markRoomDead();
    instances_.removeDead();
    particles_.clear();
    backgrounds_.clear();
}

void World::enterRoom(const std::string& name) {
    const RoomDef& def = room(name);
    // Runs before rooms_.enter and before the new view and backgrounds are set, so the hook must
    // work from the name it is given.
    if (roomEnterHook_) roomEnterHook_(*this, name);
    rooms_.enter(name, def);
    backgrounds_ = def.backgrounds;
    // The layers are the world's own copy, so scrolling them leaves the room definition unchanged
    // for the next visit.
    for (auto& b : backgrounds_)
        if (b.sprite == kNoSprite) b.sprite = sprites_.find(b.picture);
    // A view stored with setRoomView wins over the one in the room definition.
    const ViewSetup v = roomView(name).value_or(def.view);
    view_ = View{v.x, v.y, v.w, v.h, v.portX, v.portY, v.portW, v.portH, v.angle, v.visible};
    roomFrame_ = 0;
    // Needs the new view in place: a finger held through the room change keeps its display
    // position but gets a new room position.
    input_.followView(view_);
    // Placed instances in the map's order, each given its placed values before anything else runs.
    for (const auto& p : def.instances) {
        // onCreate has already run when the placed values are set, so they override what it
        // assigned, and onCreate can't read them. A kind that can't be created is skipped.
        Instance* inst = create(p.kind, p.x, p.y);
        if (!inst) continue;
        for (const auto& [key, value] : p.values) inst->setProperty(key, value);
    }
    if (roomCode_) roomCode_(*this, name);
    instances_.eachActive([](Instance& i) { i.onRoomStart(); });
}

// ---- instances -----------------------------------------------------------------------------------

Instance* World::create(KindId kind, double px, double py) {
    auto& kinds = Kinds::registry();
    // An id outside the registry, or below a kind without a maker, gives null instead of an
    // instance.
    if (kind < 0 || kind >= static_cast<KindId>(kinds.size())) return nullptr;
    // A kind first named in the middle of a frame is settled at the next frame's start, so that the
    // touching lists being walked stay as they are.
    if (!kinds.finalized() && !inFrame_) kinds.finalize();
    const KindInfo& info = kinds.info(kind);
    if (!info.make) return nullptr;
    std::unique_ptr<Instance> inst = info.make();
    Instance* i = inst.get();
    // The world, kind, position, sprite and depth are filled in, and the store takes ownership,
    // before onCreate, so that reaction can already use them. The previous position starts equal
    // to the current one, so no movement shows before the first motion.
    i->world_ = this;
    i->kind_ = kind;
    i->x = i->xstart = i->xprevious = px;
    i->y = i->ystart = i->yprevious = py;
    if (info.spriteSet) i->sprite = sprites_.resolve(info.sprite);
    if (info.depthSet) i->depth = info.depth;
    instances_.adopt(std::move(inst), kind);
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
    // Marked dead before the reaction, so an onDestroy that destroys the same instance again
    // returns at the check above. The object itself stays until removeDead.
    instances_.markDead(i);
    i.onDestroy();
}

// Negative indexes mean layer 0, and a missing layer is added along with those before it: asking
// for 3 with one layer present leaves four. Growing the list can move it, so don't keep the
// reference across another call.
BackgroundLayer& World::background(int i) {
    if (i < 0) i = 0;
    if (static_cast<std::size_t>(i) >= backgrounds_.size()) backgrounds_.resize(static_cast<std::size_t>(i) + 1);
    return backgrounds_[static_cast<std::size_t>(i)];
}

ParticleSystem& World::createParticles(double depth) {
    // Held by pointer, so the returned reference stays good when the list grows.
    particles_.push_back(std::make_unique<ParticleSystem>(depth));
    return *particles_.back();
}

void World::destroyParticles(const ParticleSystem* system) {
    // Only addresses are compared; null or a system no longer listed removes nothing.
    std::erase_if(particles_, [&](const std::unique_ptr<ParticleSystem>& p) { return p.get() == system; });
}

// ---- the frame -----------------------------------------------------------------------------------

void World::step(const std::vector<InputEvent>& input) {
    if (!Kinds::registry().finalized()) Kinds::registry().finalize();
    // While this is set, create() leaves new kinds unsettled; it is cleared before the room change
    // below, so creation there can settle them at once.
    inFrame_ = true;
    ++frame_;
    ++roomFrame_;
    deliverReplies();
    runSchedules();
    runTimers();
    // A copy, because the hook may replace the events; both the instances and inputHook_ then see
    // the replaced list.
    std::vector<InputEvent> events = input;
    if (frameInputHook_) frameInputHook_(*this, events);
    input_.deliver(events, view_, instances_);
    if (inputHook_)
        for (const InputEvent& ev : events) inputHook_(*this, ev);
    instances_.eachActive([](Instance& i) { i.onStep(); });
    runMotion();
    touching_.run(instances_.all());
    instances_.eachActive([](Instance& i) { i.onEndStep(); });
    if (services_.audio) services_.audio->advanceFrame();
    inFrame_ = false;
    if (auto asked = rooms_.takeAsked()) {
        const std::string next = *asked;
        try {
            // If this throws, leaveRoom is never reached and play goes on in the current room.
            room(next);  // load (and check) before leaving the room we are in
            leaveRoom();
            enterRoom(next);
        } catch (const std::exception& e) {
            std::cerr << "kestrava: " << e.what() << "\n";
        }
    }
    instances_.removeDead();
}

void World::deliverReplies() {
    // Each reply reaches every active instance before the next reply is handed out.
    for (const ServiceReply& reply : platform().takeReplies(frame_))
        instances_.eachActive([&](Instance& i) { i.onServiceReply(reply); });
}

void World::runSchedules() {
    instances_.eachActive([&](Instance& owner) {
        if (owner.schedule_ == kNoSchedule) return;
        const Schedule& s = schedules_.get(owner.schedule_);
        // Remembered so that an action which ends, switches or restarts the owner's schedule can
        // be noticed; the remaining actions are then dropped and the position is not advanced over
        // the new one.
        const ScheduleId running = owner.schedule_;
        const long long pos = owner.schedulePos_;
        for (const Moment& m : s.moments) {
            if (m.frame != pos) continue;
            for (const auto& action : m.actions) {
                if (!owner.alive_ || owner.schedule_ != running) return;
                schedules_.run(owner, action);
            }
        }
        if (owner.schedule_ != running || owner.schedulePos_ != pos) return;  // restarted by an action
        owner.schedulePos_ = pos + 1;
        // Relies on the moments being in rising frame order. With the last at frame 30, the pass
        // at position 30 runs it, moves to 31 and ends the schedule; an empty schedule ends on its
        // first pass.
        if (s.moments.empty() || owner.schedulePos_ > s.moments.back().frame) owner.schedule_ = kNoSchedule;
    });
}

void World::runTimers() {
    // Marks a timer that fell due in this frame and has not fired yet. A reaction that writes the
    // timer before its turn (re-arming it, or switching it off with 0 or less) overrides the firing.
    constexpr int kSpent = std::numeric_limits<int>::min();
    instances_.eachActive([](Instance& i) {
        bool any = false;
        // All timers of the instance count down before any fires, so one that a reaction sets to 1
        // here fires in the next frame, not this one. A timer set to 3 fires on the third pass.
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
            // Cleared before the call, so a value the reaction writes to re-arm the timer is kept.
            value = 0;
            i.onTimer(t);
        }
    });
}

void World::advancePath(Instance& i) {
    const Path& p = paths_.get(i.path_);
    const double len = p.length();
    const unsigned run = i.pathRun_;
    i.pathDistance_ += i.pathSpeed_;
    // Continuing moves the offset by this much, so the next lap begins where the last ended; on a
    // closed path it is zero.
    const Vec2 shift{p.end().x - p.start().x, p.end().y - p.start().y};
    // Loops because one step may cover several laps, with onPathEnd called for each. With length
    // 100, distance 95 and speed 10, 105 becomes 5 on the next lap. The length check keeps a path
    // of no length from looping forever.
    while (len > 0 && i.path_ != kNoPath && (i.pathDistance_ >= len || i.pathDistance_ < 0)) {
        const bool forward = i.pathDistance_ >= len;
        if (i.pathEnd_ == PathEnd::Stop) {
            const Vec2 at = forward ? p.end() : p.start();
            i.x = i.pathOffset_.x + at.x;
            i.y = i.pathOffset_.y + at.y;
            // The path is ended and the speed zeroed before the reaction, so a path or speed that
            // onPathEnd starts is not undone.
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
    // Travelling backwards faces against the path's direction, so 30 degrees is turned to 210, and
    // the speed is stored without its sign.
    if (i.pathSpeed_ < 0) dir = turnRemainder(dir + 180.0);
    i.speed_ = std::abs(i.pathSpeed_);
    i.setDirection(dir);
}

void World::runMotion() {
    instances_.eachActive([&](Instance& i) {
        i.xprevious = i.x;
        i.yprevious = i.y;
        // On a path, friction, gravity and the instance's own speed are left out; the path alone
        // sets the position.
        if (i.path_ != kNoPath && paths_.valid(i.path_)) {
            advancePath(i);
        } else {
            // Stops at zero rather than reversing: speed 0.3 with friction 0.5 gives 0.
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
            // Wrapped before the reaction, keeping the fraction: with 4 frames, 3.75 plus 0.5
            // becomes 0.25. The reaction may then set its own index or sprite.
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
    out.clearColour = rooms_.colour();
    Draw d(out, defaultFont_);
    for (const auto& b : backgrounds_)
        if (b.visible && !b.foreground && b.sprite != kNoSprite) d.background(b.sprite, b.x, b.y, b.tileX, b.tileY, b.alpha);

    // Exactly one of inst and particles is set; the passes after the first use that to skip
    // particle systems.
    struct Item {
        double depth;
        long long order;
        Instance* inst;
        ParticleSystem* particles;
    };
    std::vector<Item> items;
    items.reserve(instances_.all().size() + particles_.size());
    for (auto& p : instances_.all())
        if (p->alive_ && p->active_) items.push_back({p->depth, p->serial_, p.get(), nullptr});
    for (auto& ps : particles_) items.push_back({ps->depth(), 0, nullptr, ps.get()});
    // Depth 10 is drawn before depth 5, so smaller depths end up on top. Equal depths go by
    // serial, and the stable sort keeps particle systems of one depth in creation order.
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
        // Checked again in every pass, because an earlier drawing reaction may have hidden or
        // destroyed the instance since the list was built.
        if (!it.inst->visible || !it.inst->alive_) continue;
        d.setOwner(it.inst->serial_);
        it.inst->onDraw(d);
        // Keeps one instance's drawing settings from carrying over to the next.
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
    if (drawTopHook_) {
        drawTopHook_(*this, d);
        d.reset();
    }
    // Overlay reactions draw in screen mode, which must be switched off again after the loop.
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
    out["room"] = rooms_.current();
    out["globals"] = state_ ? state_->toJson() : json::object();
    out["view"] = {{"x", view_.x}, {"y", view_.y}, {"w", view_.w}, {"h", view_.h}, {"angle", view_.angle}};
    json list = json::array();
    std::map<std::string, int> counts;
    for (const auto& p : instances_.all()) {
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
        // Deactivated instances are listed above but left out of the counts.
        if (i.active_) ++counts[i.kindName()];
    }
    out["instances"] = std::move(list);
    out["counts"] = counts;
    out["sounds"] = services_.audio ? json(services_.audio->playing()) : json::array();
    return out;
}

}  // namespace engine
