// The world: the frame loop that runs the reactions of the room in play in the game's frame order,
// and the one place the game reaches its parts through: the instances and their queries by kind
// (instances.h), the touching pass (touching.h), the rooms and their loading (room_book.h), the
// view and input (view.h); beside them schedules, particles and the platform's services (audio,
// storage, device, random).
//
// Frame order: the replies of the platform's services that have arrived; schedules that reach a
// moment; timers that fall due (in increasing timer number within an instance); touch reactions;
// each-frame reactions; built-in motion (friction, gravity, speed/direction, paths, animation) and
// background scrolling; touching reactions for every overlapping pair in every frame of overlap;
// end-of-frame reactions. Drawing is a separate call: ordinary drawing by depth (larger depth
// first), then the after-drawing pass, then the screen overlay. A room change asked for during a frame happens at its end.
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
#include "engine/instances.h"
#include "engine/particles.h"
#include "engine/path.h"
#include "engine/random.h"
#include "engine/room.h"
#include "engine/room_book.h"
#include "engine/schedule.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/storage.h"
#include "engine/touching.h"
#include "engine/view.h"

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
    // Starts loading a picture's pages in the background, for a picture shown a few frames later:
    // its first draw takes them from there instead of loading them then. Where nothing loads in the
    // background it does nothing (the draw loads them).
    virtual void prefetch(SpriteId sprite) { (void)sprite; }
    // The same for every picture of a family (a folder of the art, as "enemies/flyers"): the
    // pictures a room may show at any moment, asked for as it starts.
    virtual void prefetchFamily(std::string_view family) { (void)family; }
};

struct Services {
    Audio* audio = nullptr;
    Storage* storage = nullptr;
    Device* device = nullptr;
    TextureCache* textures = nullptr;     // may stay null (headless)
    PlatformServices* platform = nullptr;  // may stay null: a platform without phone services
    Storage* settings = nullptr;           // the player's settings, apart from the progress; may stay null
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
    // Start-up code of a room, run after its placed instances are created and before room start.
    void onRoomCode(std::function<void(World&, const std::string& room)> code) { roomCode_ = std::move(code); }
    // The game's look at a room about to be entered, before any of its placed instances is created
    // (the last room's instances are gone by then).
    void onRoomEnter(std::function<void(World&, const std::string& room)> fn) { roomEnterHook_ = std::move(fn); }
    // The game's look at a frame's input before the instances have it; it may put other input in its
    // place (a replay being watched) or keep it (a run being recorded). roomFrame() is the frame's.
    void onFrameInput(std::function<void(World&, std::vector<InputEvent>&)> fn) { frameInputHook_ = std::move(fn); }
    // The game's own look at every input event, after the instances have had it (the menus' focus ring).
    void onInput(std::function<void(World&, const InputEvent&)> fn) { inputHook_ = std::move(fn); }
    // Drawing over the after-drawing pass in room pixels, by the game as a whole (the focus ring).
    void onDrawTop(std::function<void(World&, Draw&)> fn) { drawTopHook_ = std::move(fn); }

    // ---- rooms ------------------------------------------------------------------------------------
    void setRoomFolder(std::string folder) { rooms_.setFolder(std::move(folder)); }
    void setRoomOrder(std::vector<std::string> order) { rooms_.setOrder(std::move(order)); }
    [[nodiscard]] const std::vector<std::string>& roomOrder() const { return rooms_.order(); }
    // Adds a room built in code (tests) or replaces one.
    void addRoom(RoomDef room) { rooms_.add(std::move(room)); }
    // The room by name, read from the room folder on first use; a name ending in ".tmj" is a file.
    // Throws std::runtime_error naming the file and what is wrong.
    const RoomDef& room(const std::string& name) { return rooms_.get(name, sprites_); }
    // Reads the rooms not read yet, several files at once, or takes them from those read ahead
    // (see RoomBook::preload).
    void preloadRooms(const std::vector<std::string>& names, std::vector<RoomRead>* ahead = nullptr) {
        rooms_.preload(names, sprites_, ahead);
    }
    // Takes the rooms a book read apart from the world (RoomBook::adopt), read with this world's
    // pictures.
    void adoptRooms(RoomBook&& read) { rooms_.adopt(std::move(read)); }
    // The view a room opens with; the display fitting writes it for every room at start-up.
    void setRoomView(const std::string& room, const ViewSetup& v) { rooms_.setView(room, v); }
    [[nodiscard]] std::optional<ViewSetup> roomView(const std::string& room) const { return rooms_.view(room); }

    // Enters a room at once (start-up); during a frame use goTo().
    void start(const std::string& room);
    void goTo(const std::string& room) { rooms_.ask(room); }
    void goNext() {
        if (auto next = rooms_.next()) goTo(*next);
    }
    void restartRoom() { rooms_.ask(rooms_.current()); }
    [[nodiscard]] const std::string& roomName() const { return rooms_.current(); }
    [[nodiscard]] double roomWidth() const { return rooms_.width(); }
    [[nodiscard]] double roomHeight() const { return rooms_.height(); }
    [[nodiscard]] int roomIndex() const { return rooms_.index(); }  // place in the room order, -1 when not in it
    // The game asks to be closed; the front end ends the run after the frame.
    void closeGame() { closing_ = true; }
    [[nodiscard]] bool closing() const { return closing_; }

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
    [[nodiscard]] Instance* get(Handle h) const { return instances_.get(h); }
    template <typename T>
    T* get(Handle h) const {
        Instance* i = get(h);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }

    // Queries by kind; a kind matches every object derived from it; deactivated instances are absent.
    [[nodiscard]] bool exists(KindId k) const { return first(k) != nullptr; }
    [[nodiscard]] Instance* first(KindId k) const { return instances_.first(k); }
    [[nodiscard]] int count(KindId k) const { return instances_.count(k); }
    [[nodiscard]] Instance* nearest(KindId k, double x, double y) const { return instances_.nearest(k, x, y); }
    template <typename F>
    void forEach(KindId k, F&& fn) {
        instances_.forEach(k, std::forward<F>(fn));
    }
    // Every active instance, in creation order.
    template <typename F>
    void eachActive(F&& fn) const {
        instances_.eachActive(std::forward<F>(fn));
    }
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
    [[nodiscard]] std::vector<const Instance*> allInstances() const { return instances_.alive(); }

    // ---- deactivation -----------------------------------------------------------------------------
    // A deactivated instance neither updates, runs its timers, touches nor draws.
    void deactivateAll(const std::vector<KindId>& except = {}, const Instance* alsoKeep = nullptr) {
        instances_.deactivateAll(except, alsoKeep);
    }
    // Deactivates the instances inside (or outside) the rectangle.
    void deactivateRegion(const Rect& r, bool inside, const Instance* keep = nullptr) {
        instances_.deactivateRegion(r, inside, keep);
    }
    void deactivateKind(KindId k) { instances_.deactivateKind(k); }
    void deactivate(Instance& i) { instances_.deactivate(i); }
    void activateAll() { instances_.activateAll(); }
    void activateRegion(const Rect& r, bool inside) { instances_.activateRegion(r, inside); }
    void activateKind(KindId k) { instances_.activateKind(k); }

    // ---- the view and the room's layers ----------------------------------------------------------
    View& view() { return view_; }
    [[nodiscard]] const View& view() const { return view_; }
    std::vector<BackgroundLayer>& backgrounds() { return backgrounds_; }
    BackgroundLayer& background(int i);

    // ---- touch and keys ---------------------------------------------------------------------------
    [[nodiscard]] bool touchHeld() const { return input_.touchHeld(); }
    [[nodiscard]] double touchX() const { return input_.touchRoom().x; }  // room pixels
    [[nodiscard]] double touchY() const { return input_.touchRoom().y; }
    [[nodiscard]] double touchDisplayX() const { return input_.touchDisplay().x; }
    [[nodiscard]] double touchDisplayY() const { return input_.touchDisplay().y; }
    [[nodiscard]] bool keyHeld(Key k) const { return input_.keyHeld(k); }
    // False from a focus-lost event until a focus-gained one.
    [[nodiscard]] bool hasFocus() const { return input_.focused(); }
    // Everything held, to begin a room again as it began (replays): set it as a room is entered.
    [[nodiscard]] HeldInput heldInput() const { return input_.held(); }
    void holdInput(const HeldInput& h) { input_.hold(h); }

    // ---- particles --------------------------------------------------------------------------------
    // A particle system that lives until the room ends; it advances and draws by itself.
    ParticleSystem& createParticles(double depth);
    // Ends a system and its particles at once; one the room has already ended is left alone.
    void destroyParticles(const ParticleSystem* system);

    // ---- services ---------------------------------------------------------------------------------
    Random& random() { return random_; }
    Audio& audio() { return *services_.audio; }
    Storage& storage() { return *services_.storage; }
    // The settings' file store, or null where settings are not kept (headless runs, tests).
    [[nodiscard]] Storage* settings() const { return services_.settings; }
    Device& device() { return *services_.device; }
    // The platform's services; a platform without them answers as having none.
    PlatformServices& platform() { return services_.platform ? *services_.platform : noPlatform_; }
    void releaseTextures() {
        if (services_.textures) services_.textures->releaseAll();
    }
    void warmTexture(SpriteId s) {
        if (services_.textures) services_.textures->warm(s);
    }
    void prefetchTexture(SpriteId s) {
        if (services_.textures) services_.textures->prefetch(s);
    }
    void prefetchFamily(std::string_view family) {
        if (services_.textures) services_.textures->prefetchFamily(family);
    }
    const SpriteLibrary& sprites() const { return sprites_; }
    const PathLibrary& paths() const { return paths_; }
    const ScheduleLibrary& schedules() const { return schedules_; }
    SpriteId sprite(SpriteRef s) const { return sprites_.resolve(s); }
    // A picture that a data file names.
    SpriteId spriteId(std::string_view name) const { return sprites_.find(name); }

    void setDefaultFont(std::string f) { defaultFont_ = std::move(f); }

    // ---- the dump -----------------------------------------------------------------------------------
    [[nodiscard]] nlohmann::json dump() const;

private:
    void enterRoom(const std::string& name);
    void leaveRoom();
    void deliverReplies();
    void runSchedules();
    void runTimers();
    void runMotion();
    void advancePath(Instance& i);

    const SpriteLibrary& sprites_;
    const PathLibrary& paths_;
    const ScheduleLibrary& schedules_;
    Services services_;
    PlatformServices noPlatform_;
    Random random_;
    std::unique_ptr<WorldState> state_;
    std::function<void(World&, const std::string&)> roomCode_;
    std::function<void(World&, const std::string&)> roomEnterHook_;
    std::function<void(World&, const InputEvent&)> inputHook_;
    std::function<void(World&, std::vector<InputEvent>&)> frameInputHook_;
    std::function<void(World&, Draw&)> drawTopHook_;

    RoomBook rooms_;
    InstanceStore instances_;
    TouchingPass touching_;
    InputState input_;

    View view_;
    std::vector<BackgroundLayer> backgrounds_;
    std::vector<std::unique_ptr<ParticleSystem>> particles_;
    std::string defaultFont_;

    long long frame_ = 0, roomFrame_ = 0;
    bool inFrame_ = false;
    bool closing_ = false;
};

}  // namespace engine
