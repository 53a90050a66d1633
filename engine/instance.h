// An instance of an object: position, motion, picture, twelve timers, and the reactions that the
// game's objects give it. Reactions are virtual; a member that names no reaction uses its base's.
#pragma once

#include <array>
#include <cstring>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "engine/draw.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/kinds.h"
#include "engine/mask.h"
#include "engine/path.h"
#include "engine/schedule.h"
#include "engine/services.h"

namespace engine {

class World;

// A reference to an instance that survives its destruction: asking for a destroyed instance gives
// nothing.
struct Handle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    [[nodiscard]] bool none() const { return slot == UINT32_MAX; }
    bool operator==(const Handle&) const = default;
};

using PropertyValue = std::variant<double, std::string, bool>;

enum class PathEnd { Stop, Continue };

constexpr int kTimerCount = 12;

class Instance {
public:
    static constexpr const char* kName = "Instance";
    // False for the engine's and the game's common bases, true for every object named with KIND.
    static constexpr bool kIsKind = false;
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance() = default;

    // ---- reactions ------------------------------------------------------------------------------
    virtual void onCreate() {}
    virtual void onStep() {}
    virtual void onEndStep() {}
    // Timer n fell due. A class that handles some timers passes the others on to its base.
    virtual void onTimer(int /*n*/) {}
    // Touch on the object: pressed on it, released on it, or the touch point left it.
    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void onLeave() {}
    // Touch anywhere: pressed, held (every frame while down, the press frame included), released.
    virtual void onPressAnywhere() {}
    virtual void onHoldAnywhere() {}
    virtual void onReleaseAnywhere() {}
    virtual void onBackKey() {}
    // A key went down (the keyboard's or a gamepad's); keyHeld() tells the ones held.
    virtual void onKeyPress(Key /*key*/) {}
    // Whether the keyboard's focus ring may rest on it: the buttons of the screens.
    [[nodiscard]] virtual bool focusable() const { return false; }
    // The window lost the focus (the player switched away), or has it again.
    virtual void onFocusLost() {}
    virtual void onFocusGained() {}
    // Ordinary drawing (by default the instance's own picture), the pass after all ordinary drawing,
    // and the screen overlay in display pixels.
    virtual void onDraw(Draw& d) { drawSelf(d); }
    virtual void onDrawAfter(Draw&) {}
    virtual void onDrawOverlay(Draw&) {}
    // A reply of the platform's services has arrived (a login confirmed, an achievements list).
    virtual void onServiceReply(const ServiceReply& /*reply*/) {}
    virtual void onRoomStart() {}
    virtual void onRoomEnd() {}
    virtual void onAnimationEnd() {}
    virtual void onPathEnd() {}
    virtual void onDestroy() {}

    // A placed value from a room file (`pName`, `gap`, ...). Returns false for a name the object does
    // not have, which the room loader reports.
    virtual bool setProperty(std::string_view /*name*/, const PropertyValue& /*value*/) { return false; }
    // The object's own values, for the dump.
    virtual void describe(nlohmann::json& /*out*/) const {}

    // ---- what the engine keeps for every instance ----------------------------------------------
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double xstart = 0, ystart = 0;
    double depth = 0;
    bool visible = true;
    // A persistent instance outlives the room it was made in: it goes on, with its timers and
    // values, into every room that follows, until it is destroyed.
    bool persistent = false;
    SpriteId sprite = kNoSprite;
    SpriteId maskSprite = kNoSprite;  // collision mask, when not the picture's own
    double imageIndex = 0, imageSpeed = 1;
    double imageXscale = 1, imageYscale = 1, imageAngle = 0;
    Colour imageBlend = kWhite;
    double imageAlpha = 1;
    double gravity = 0, gravityDirection = 270, friction = 0;
    // Countdown timers: set to n, a timer fires once, n frames later; 0 or less is off.
    std::array<int, kTimerCount> timer{};

    // ---- motion: horizontal/vertical speed and speed/direction stay consistent ------------------
    [[nodiscard]] double hspeed() const { return hspeed_; }
    [[nodiscard]] double vspeed() const { return vspeed_; }
    [[nodiscard]] double speed() const { return speed_; }
    [[nodiscard]] double direction() const { return direction_; }
    void setHspeed(double v);
    void setVspeed(double v);
    void setSpeed(double s);
    void setDirection(double d);
    void setMotion(double direction, double speed);

    // ---- paths ----------------------------------------------------------------------------------
    // Follows a path from where the instance stands now, at `speed` pixels per frame.
    void startPath(PathId path, double speed, PathEnd end);
    void endPath();
    [[nodiscard]] bool onPath() const { return path_ != kNoPath; }
    [[nodiscard]] PathId pathIndex() const { return path_; }
    [[nodiscard]] double pathSpeed() const { return pathSpeed_; }
    void setPathSpeed(double s) { pathSpeed_ = s; }
    [[nodiscard]] double pathDistance() const { return pathDistance_; }

    // ---- schedule -------------------------------------------------------------------------------
    void startSchedule(ScheduleId schedule);
    void stopSchedule() { schedule_ = kNoSchedule; }
    [[nodiscard]] ScheduleId schedule() const { return schedule_; }
    [[nodiscard]] long long schedulePosition() const { return schedulePos_; }

    // ---- identity and life ----------------------------------------------------------------------
    [[nodiscard]] KindId kind() const { return kind_; }
    // What its kind declares (reactions to touching, whether it answers touches); for instances the
    // world made.
    [[nodiscard]] const KindInfo& kindInfo() const { return *info_; }
    [[nodiscard]] const std::string& kindName() const;
    [[nodiscard]] bool is(KindId base) const;
    template <typename T>
    [[nodiscard]] bool is() const { return is(kindOf<T>()); }
    [[nodiscard]] Handle handle() const { return handle_; }
    [[nodiscard]] long long serial() const { return serial_; }
    [[nodiscard]] bool alive() const { return alive_; }
    [[nodiscard]] bool active() const { return active_; }
    void destroy();

    // The collision shape in room pixels (empty with no picture or mask).
    [[nodiscard]] Shape shape() const {
        Rect bounds;
        return shape(bounds);
    }
    // The collision shape's bounds (shape().bounds()).
    [[nodiscard]] Rect shapeBounds() const {
        Rect bounds;
        (void)shape(bounds);
        return bounds;
    }
    // Both at once.
    [[nodiscard]] Shape shape(Rect& bounds) const {
        if (const MaskForm* f = maskForm()) return f->at(x, y, bounds);
        bounds = Rect{};
        return Shape{};
    }
    // Draws the instance's picture as it stands (what ordinary drawing does by default).
    void drawSelf(Draw& d) const;
    // Draws the instance's picture as it stands with another look (a tint, a glow added over it).
    void drawSelf(Draw& d, const SpriteLook& look) const;
    // The instance's own scale, drawing angle, tint and opacity.
    [[nodiscard]] SpriteLook look() const { return {imageXscale, imageYscale, imageAngle, imageBlend, imageAlpha}; }

    World& world() const { return *world_; }

private:
    friend class World;
    friend class InstanceStore;
    friend class InputState;
    World* world_ = nullptr;
    KindId kind_ = kNoKind;
    const KindInfo* info_ = nullptr;  // the kind's entry, which stays put in the registry
    Handle handle_;
    long long serial_ = 0;
    bool alive_ = true, active_ = true;
    bool pointerInside_ = false;

    double hspeed_ = 0, vspeed_ = 0, speed_ = 0, direction_ = 0;

    PathId path_ = kNoPath;
    double pathSpeed_ = 0, pathDistance_ = 0;
    PathEnd pathEnd_ = PathEnd::Stop;
    Vec2 pathOffset_{};
    unsigned pathRun_ = 0;  // changes whenever a path is started or ended

    ScheduleId schedule_ = kNoSchedule;
    long long schedulePos_ = 0;

    // The mask's form last worked out, and what it was worked out from: asked again for an instance
    // that has not turned, rescaled or changed its picture since, it is placed where the instance
    // stands without the sums. Compared bit for bit, so that it is exactly what the sums would give
    // (a -0 is not a 0).
    struct ShapeMemo {
        const SpriteLibrary* sprites = nullptr;  // null: nothing held
        unsigned version = 0;                    // the pictures' version it was worked out at
        SpriteId mask = kNoSprite;
        std::uint64_t xscale = 0, yscale = 0, angle = 0;
        MaskForm form;
        // The form still holds: the same pictures, mask, scale and turn.
        [[nodiscard]] bool holds(SpriteId m, const Instance& i) const {
            return sprites && mask == m && version == sprites->version() &&
                   ((xscale ^ bitsOf(i.imageXscale)) | (yscale ^ bitsOf(i.imageYscale)) | (angle ^ bitsOf(i.imageAngle))) == 0;
        }
        static std::uint64_t bitsOf(double v) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return bits;
        }
    };
    // The mask's form as the instance stands; null when it has no shape (no world, no picture).
    const MaskForm* maskForm() const {
        const SpriteId m = maskSprite != kNoSprite ? maskSprite : sprite;
        return shapeMemo_.holds(m, *this) || formShape(m) ? &shapeMemo_.form : nullptr;
    }
    // Works the mask's form out into the memo; false as maskForm().
    bool formShape(SpriteId mask) const;
    mutable ShapeMemo shapeMemo_;
};

// ---- registration of classes ------------------------------------------------------------------

template <typename T>
KindId Kinds::add() {
    static_assert(std::is_base_of_v<Instance, T>, "objects derive from engine::Instance");
    if (KindId existing = find(T::kName); existing != kNoKind) return existing;
    KindId parent = kNoKind;
    if constexpr (T::Parent::kIsKind) {
        static_assert(std::is_base_of_v<typename T::Parent, T>, "an object's Parent is its C++ base");
        parent = add<typename T::Parent>();
    }
    const KindId id = addRaw(T::kName, parent);
    auto& k = info(id);
    if constexpr (!std::is_abstract_v<T>) k.make = [] { return std::unique_ptr<Instance>(new T()); };
    k.wantsPointer = !std::is_same_v<decltype(&T::onPress), void (Instance::*)()> ||
                     !std::is_same_v<decltype(&T::onRelease), void (Instance::*)()> ||
                     !std::is_same_v<decltype(&T::onLeave), void (Instance::*)()>;
    if constexpr (requires(Declare<T>& d) { T::declare(d); }) {
        if constexpr (std::is_same_v<decltype(&T::declare), void (*)(Declare<T>&)>) {
            Declare<T> d(*this, id);
            T::declare(d);
        }
    }
    return id;
}

}  // namespace engine

// Names a class as an object of the game: `KIND(oPlayer, engine::Instance)` inside the class body.
#define KIND(Name, Base)                          \
public:                                           \
    static constexpr const char* kName = #Name;  \
    static constexpr bool kIsKind = true;         \
    using Parent = Base;                          \
                                                  \
private:
