// The world: the instances of the room in play, the frame loop that runs their reactions in the
// game's frame order, queries by kind, deactivation, rooms and the room order, the view, schedules,
// particles, and the platform's services (audio, storage, device, random).
//
// Frame order: schedules that reach a moment; timers that fall due (in increasing timer number within
// an instance); touch reactions; each-frame reactions; built-in motion (friction, gravity,
// speed/direction, paths, animation) and background scrolling; touching reactions for every
// overlapping pair in every frame of overlap; end-of-frame reactions. Drawing is a separate call:
// ordinary drawing by depth (larger depth first), then the after-drawing pass, then the screen
// overlay. A room change asked for during a frame happens at its end.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/particles.h"
#include "engine/path.h"
#include "engine/random.h"
#include "engine/room.h"
#include "engine/schedule.h"
#include "engine/sprite.h"
#include "engine/storage.h"

namespace engine {

// The game's own state, one per world (the globals). The dump asks it for its values.
class WorldState {
public:
    virtual ~WorldState() = default;
    [[nodiscard]] virtual nlohmann::json toJson() const = 0;
};

// Where picture textures live, on platforms that have them: release all, load one ahead of use.
class TextureCache {
public:
    virtual ~TextureCache() = default;
    virtual void releaseAll() = 0;
    virtual void warm(SpriteId sprite) = 0;
};

struct View {
    double x = 0, y = 0, w = 960, h = 1440;
    double portX = 0, portY = 0, portW = 480, portH = 720;
    double angle = 0;  // degrees the view is turned, counterclockwise
    bool visible = true;

    [[nodiscard]] Vec2 displayToRoom(double dx, double dy) const;
    [[nodiscard]] Vec2 roomToDisplay(double rx, double ry) const;
};

struct Services {
    Audio* audio = nullptr;
    Storage* storage = nullptr;
    Device* device = nullptr;
    TextureCache* textures = nullptr;  // may stay null (headless)
};

class World {
public:
    World(const SpriteLibrary& sprites, const PathLibrary& paths, const ScheduleLibrary& schedules, Services services,
          std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- the game's state and hooks ---------------------------------------------------------------
    void setState(std::unique_ptr<WorldState> s) { state_ = std::move(s); }
    template <typename G>
    G& state() { return static_cast<G&>(*state_); }
    [[nodiscard]] const WorldState* stateOrNull() const { return state_.get(); }
    using ScheduleAction = std::function<void(Instance& owner, const nlohmann::json& action)>;
    void onScheduleAction(std::string verb, ScheduleAction action) { actions_[std::move(verb)] = std::move(action); }
    [[nodiscard]] bool knowsScheduleAction(const std::string& verb) const { return actions_.contains(verb); }
    // Start-up code of a room, run after its placed instances are created and before room start.
    void onRoomCode(std::function<void(World&, const std::string& room)> code) { roomCode_ = std::move(code); }

    // ---- rooms ------------------------------------------------------------------------------------
    void setRoomFolder(std::string folder) { roomFolder_ = std::move(folder); }
    void setRoomOrder(std::vector<std::string> order) { roomOrder_ = std::move(order); }
    [[nodiscard]] const std::vector<std::string>& roomOrder() const { return roomOrder_; }
    // Adds a room built in code (tests) or replaces one.
    void addRoom(RoomDef room);
    // The room by name, read from the room folder on first use; a name ending in ".tmj" is a file.
    // Throws std::runtime_error naming the file and what is wrong.
    const RoomDef& room(const std::string& name);
    // The view a room opens with; the display fitting writes it for every room at start-up.
    void setRoomView(const std::string& room, const ViewSetup& v) { roomViews_[room] = v; }
    [[nodiscard]] std::optional<ViewSetup> roomView(const std::string& room) const;

    // Enters a room at once (start-up); during a frame use goTo().
    void start(const std::string& room);
    void goTo(const std::string& room) { pendingRoom_ = room; }
    void goNext();
    void restartRoom() { pendingRoom_ = current_; }
    [[nodiscard]] const std::string& roomName() const { return current_; }
    [[nodiscard]] double roomWidth() const { return roomWidth_; }
    [[nodiscard]] double roomHeight() const { return roomHeight_; }
    [[nodiscard]] int roomIndex() const;  // place in the room order, -1 when not in it

    // ---- the frame --------------------------------------------------------------------------------
    void step(const std::vector<InputEvent>& input = {});
    void draw(DrawList& out);
    [[nodiscard]] long long frame() const { return frame_; }
    [[nodiscard]] long long roomFrame() const { return roomFrame_; }

    // ---- instances --------------------------------------------------------------------------------
    Instance* create(KindId kind, double x, double y);
    Instance* create(std::string_view kind, double x, double y);
    template <typename T>
    T& create(double x, double y) { return static_cast<T&>(*create(kindOf<T>(), x, y)); }
    void destroy(Instance& i);

    // Handles give nothing for a destroyed or deactivated instance.
    [[nodiscard]] Instance* get(Handle h) const;
    template <typename T>
    T* get(Handle h) const {
        Instance* i = get(h);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }

    // Queries by kind; a kind matches every object derived from it; deactivated instances are absent.
    [[nodiscard]] bool exists(KindId k) const { return first(k) != nullptr; }
    [[nodiscard]] Instance* first(KindId k) const;
    [[nodiscard]] int count(KindId k) const;
    [[nodiscard]] Instance* nearest(KindId k, double x, double y) const;
    void forEach(KindId k, const std::function<void(Instance&)>& fn);
    template <typename T>
    [[nodiscard]] bool exists() const { return exists(kindOf<T>()); }
    template <typename T>
    [[nodiscard]] T* first() const { return static_cast<T*>(first(kindOf<T>())); }
    template <typename T>
    [[nodiscard]] int count() const { return count(kindOf<T>()); }
    template <typename T>
    [[nodiscard]] T* nearest(double x, double y) const { return static_cast<T*>(nearest(kindOf<T>(), x, y)); }
    template <typename T, typename F>
    void forEach(F&& fn) {
        forEach(kindOf<T>(), [&](Instance& i) { fn(static_cast<T&>(i)); });
    }
    // Every live instance, active or not, in creation order (for dumps and tools).
    [[nodiscard]] std::vector<const Instance*> allInstances() const;

    // ---- deactivation -----------------------------------------------------------------------------
    // A deactivated instance neither updates, runs its timers, touches nor draws.
    void deactivateAll(const std::vector<KindId>& except = {}, const Instance* alsoKeep = nullptr);
    // Deactivates the instances inside (or outside) the rectangle.
    void deactivateRegion(const Rect& r, bool inside, const Instance* keep = nullptr);
    void deactivateKind(KindId k);
    void activateAll();
    void activateRegion(const Rect& r, bool inside);
    void activateKind(KindId k);

    // ---- the view and the room's layers ----------------------------------------------------------
    View& view() { return view_; }
    [[nodiscard]] const View& view() const { return view_; }
    std::vector<BackgroundLayer>& backgrounds() { return backgrounds_; }
    BackgroundLayer& background(int i);

    // ---- touch and keys ---------------------------------------------------------------------------
    [[nodiscard]] bool touchHeld() const { return touchHeld_; }
    [[nodiscard]] double touchX() const { return touchRoom_.x; }  // room pixels
    [[nodiscard]] double touchY() const { return touchRoom_.y; }
    [[nodiscard]] double touchDisplayX() const { return touchDisplay_.x; }
    [[nodiscard]] double touchDisplayY() const { return touchDisplay_.y; }
    [[nodiscard]] bool keyHeld(Key k) const { return keys_[static_cast<int>(k)]; }

    // ---- particles --------------------------------------------------------------------------------
    // A particle system that lives until the room ends; it advances and draws by itself.
    ParticleSystem& createParticles(double depth);

    // ---- services ---------------------------------------------------------------------------------
    Random& random() { return random_; }
    Audio& audio() { return *services_.audio; }
    Storage& storage() { return *services_.storage; }
    Device& device() { return *services_.device; }
    void releaseTextures() {
        if (services_.textures) services_.textures->releaseAll();
    }
    void warmTexture(SpriteId s) {
        if (services_.textures) services_.textures->warm(s);
    }
    const SpriteLibrary& sprites() const { return sprites_; }
    const PathLibrary& paths() const { return paths_; }
    const ScheduleLibrary& schedules() const { return schedules_; }
    SpriteId spriteId(std::string_view name) const { return sprites_.find(name); }

    void setDefaultFont(std::string f) { defaultFont_ = std::move(f); }

    // ---- the dump -----------------------------------------------------------------------------------
    [[nodiscard]] nlohmann::json dump() const;

private:
    friend class Instance;
    struct Slot {
        Instance* ptr = nullptr;
        std::uint32_t generation = 0;
    };

    void enterRoom(const std::string& name);
    void leaveRoom();
    void removeDead();
    void runSchedules();
    void runTimers();
    void runTouchInput(const std::vector<InputEvent>& input);
    void runMotion();
    void runTouching();
    void advancePath(Instance& i);
    void setActive(Instance& i, bool active);
    template <typename F>
    void eachActive(F&& fn);

    const SpriteLibrary& sprites_;
    const PathLibrary& paths_;
    const ScheduleLibrary& schedules_;
    Services services_;
    Random random_;
    std::unique_ptr<WorldState> state_;
    std::unordered_map<std::string, ScheduleAction> actions_;
    std::function<void(World&, const std::string&)> roomCode_;

    std::string roomFolder_ = "data/rooms";
    std::vector<std::string> roomOrder_;
    std::map<std::string, RoomDef> rooms_;
    std::map<std::string, ViewSetup> roomViews_;
    std::string current_;
    std::optional<std::string> pendingRoom_;
    double roomWidth_ = 1152, roomHeight_ = 1728;
    Colour roomColour_ = kBlack;

    std::vector<std::unique_ptr<Instance>> instances_;  // creation order
    std::vector<std::vector<Instance*>> byKind_;        // by exact kind, creation order
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    long long nextSerial_ = 100001;
    bool anyDead_ = false;

    View view_;
    std::vector<BackgroundLayer> backgrounds_;
    std::vector<std::unique_ptr<ParticleSystem>> particles_;
    std::string defaultFont_;

    bool touchHeld_ = false;
    Vec2 touchDisplay_{-1e9, -1e9}, touchRoom_{-1e9, -1e9};
    std::array<bool, 4> keys_{};

    long long frame_ = 0, roomFrame_ = 0;
    bool inFrame_ = false;

    // Broad phase scratch, kept between frames to avoid reallocating.
    struct GridEntry {
        Instance* inst;
        Shape shape;
        Rect box;
    };
    std::vector<GridEntry> gridEntries_;
    std::vector<int> cellStart_, cellItems_, cellCount_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t seenStamp_ = 0;
};

}  // namespace engine
