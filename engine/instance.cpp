/*
 * Keeps an instance's motion, path, schedule, collision shape and drawing in step with its world.
 * Speed with direction and the two axis speeds describe the same motion twice, so every setter
 * here updates both forms. Whatever needs the world first checks that there is one.
 */
#include "engine/instance.h"

#include <cmath>

#include "engine/world.h"

namespace engine {

void Instance::setHspeed(double v) {
    hspeed_ = v;
    speed_ = std::hypot(hspeed_, vspeed_);
    // At a standstill the old direction stays, so a later setSpeed moves off the same way. With 3
    // across and -4 down, speed is 5 and direction about 53 degrees.
    if (speed_ != 0) direction_ = pointDirection(0, 0, hspeed_, vspeed_);
}

void Instance::setVspeed(double v) {
    vspeed_ = v;
    speed_ = std::hypot(hspeed_, vspeed_);
    if (speed_ != 0) direction_ = pointDirection(0, 0, hspeed_, vspeed_);
}

void Instance::setSpeed(double s) {
    speed_ = s;
    hspeed_ = lengthdirX(s, direction_);
    vspeed_ = lengthdirY(s, direction_);
}

void Instance::setDirection(double d) {
    d = turnRemainder(d);
    if (d < 0) d += 360.0;
    direction_ = d;
    double c = 0, s = 0;
    dcosSin(direction_, c, s);
    hspeed_ = speed_ * c;  // lengthdirX and lengthdirY, from one sine and cosine
    vspeed_ = -speed_ * s;
}

void Instance::setMotion(double dir, double s) {
    // Speed goes first because setDirection works out the axis speeds from it.
    speed_ = s;
    setDirection(dir);
}

void Instance::startPath(PathId path, double speed, PathEnd end) {
    if (!world_ || !world_->paths().valid(path)) {
        endPath();
        return;
    }
    // Changes on every start and end, so even restarting the same path gives a new number.
    ++pathRun_;
    path_ = path;
    pathSpeed_ = speed;
    pathEnd_ = end;
    pathDistance_ = 0;
    const Vec2 s = world_->paths().get(path).start();
    // Shifts the path to begin where the instance stands: at (100, 50) with a path starting at
    // (20, 10), the offset is (80, 40).
    pathOffset_ = {x - s.x, y - s.y};
    setDirection(world_->paths().get(path).directionAt(0));
}

void Instance::endPath() {
    ++pathRun_;
    path_ = kNoPath;
    pathSpeed_ = 0;
}

void Instance::startSchedule(ScheduleId s) {
    schedule_ = s;
    schedulePos_ = 0;
}

const std::string& Instance::kindName() const { return Kinds::registry().name(kind_); }

bool Instance::is(KindId base) const { return Kinds::registry().isA(kind_, base); }

void Instance::destroy() {
    if (world_) world_->destroy(*this);
}

bool Instance::formShape(SpriteId m) const {
    if (!world_) return false;
    const SpriteLibrary& sprites = world_->sprites();
    if (!sprites.valid(m)) return false;
    // The memo stores the shape with everything it was formed from; an early return above leaves
    // the previous one untouched.
    ShapeMemo& memo = shapeMemo_;
    memo.form = formMask(sprites.info(m), imageXscale, imageYscale, imageAngle);
    memo.sprites = &sprites;
    memo.version = sprites.version();
    memo.mask = m;
    memo.xscale = ShapeMemo::bitsOf(imageXscale);
    memo.yscale = ShapeMemo::bitsOf(imageYscale);
    memo.angle = ShapeMemo::bitsOf(imageAngle);
    return true;
}

void Instance::drawSelf(Draw& d) const { drawSelf(d, look()); }

void Instance::drawSelf(Draw& d, const SpriteLook& look) const {
    if (!world_ || !world_->sprites().valid(sprite)) return;
    const int frames = world_->sprites().info(sprite).frames;
    int frame = static_cast<int>(std::floor(imageIndex)) % frames;
    // The remainder keeps the sign: index -0.5 of 4 frames floors to -1 and becomes frame 3.
    if (frame < 0) frame += frames;
    d.sprite(sprite, frame, x, y, look);
}

}  // namespace engine
