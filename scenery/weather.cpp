#include "scenery/weather.h"

#include <algorithm>

#include "core/links.h"

namespace kestrava {

namespace {

constexpr engine::Colour kRainBirth = 0x0000FF, kRainDeath = 0x000080;
// Thick enough that the dark blue streaks read as rain over the bright forest at every display size.
constexpr double kRainWidth = 3;
constexpr engine::Colour kSnowWhite = 0xFFFFFF, kSnowSilver = 0xC0C0C0;
// The level's view climbs as the rain falls, so a drop crosses the screen at its fall and the climb
// together, slanting down and to the left. Drops live long enough to reach the bottom of the screen
// (the slowest falls take about 170 frames), and the band they start from reaches as far to the
// right of the room as a drop drifts left on the way down, so the rain covers the whole screen and
// not just a band under its top edge. The band keeps five new drops to each room's width of it.
constexpr int kRainLife = 100;
constexpr double kRainDrift = 1100;
constexpr int kRainPerFrame = 8;
// Below this a fading value counts as gone; repeated ninths leave crumbs around 0.
constexpr double kRounding = 1e-9;

// clang-format off
const engine::ParticleKind kRaindrop{
    .shape = engine::ParticleShape::Line,
    .sizeMin = 0.1 * engine::kLineShapeHalfLength, .sizeMax = 0.2 * engine::kLineShapeHalfLength,
    .lineWidth = kRainWidth,
    .speedMin = 7, .speedMax = 15, .speedGrow = 0.05,
    .directionMin = 200, .directionMax = 230,
    .colourStart = kRainBirth, .colourEnd = kRainDeath,
    .alphaStart = 1, .alphaEnd = 0,
    .lifeMin = kRainLife, .lifeMax = 2 * kRainLife,
    .additive = true,
};

const engine::ParticleKind kSnowflake{
    .shape = engine::ParticleShape::Disk,
    .sizeMin = 0.05 * engine::kDiskShapeRadius, .sizeMax = 0.1 * engine::kDiskShapeRadius,
    .speedMin = 1, .speedMax = 2,
    .directionMin = 295, .directionMax = 305, .directionWobble = 4, .wobblePeriod = 90,
    .colourStart = kSnowWhite, .colourEnd = kSnowSilver, .colourMode = engine::ParticleColour::RandomMix,
    .alphaStart = 1, .alphaEnd = 0,
    .lifeMin = 300, .lifeMax = 400,
};
// clang-format on

}  // namespace

engine::Random weatherRandom(const engine::Instance& self, std::uint64_t salt) {
    const std::uint64_t seed = const_cast<engine::Instance&>(self).world().random().seed();
    return engine::Random(seed ^ (salt * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(self.serial()));
}

// ---- rain and snow -------------------------------------------------------------------------------

void Precipitation::start(const Fall& fall) {
    visible = false;
    fall_ = &fall;
    system_ = &world().createParticles(fall.depth);
    system_->ownRandom(weatherRandom(*this, fall.salt).next());
    const int kind = system_->addKind(fall.kind);
    emitter_ = system_->addEmitter({emitterArea(), fall.shape, kind, fall.perFrame});
    // The weather has been falling for a while as the view climbed to where it stands now.
    system_->advanceTrailing(random(), fall.advance, 0, g().viewMovement);
}

engine::Rect Precipitation::emitterArea() const {
    const engine::View& v = view();
    const double w = const_cast<Precipitation*>(this)->world().roomWidth();
    return {fall_->left, v.y - fall_->above, w + fall_->right, v.y - fall_->aboveLow};
}

// The emitter keeps to the view's top edge, so the weather goes on falling from just above the
// screen however far the view climbs.
void Precipitation::onStep() {
    if (system_ && emitter_ >= 0) system_->emitter(emitter_).region = emitterArea();
}

void Precipitation::onDestroy() {
    world().destroyParticles(system_);
    system_ = nullptr;
}

void objRain3::onCreate() {
    static const Fall kRain{.depth = kDepth, .kind = kRaindrop, .shape = engine::EmitterShape::Ellipse,
                            .left = 0, .right = kRainDrift, .above = 10, .aboveLow = 5,
                            .perFrame = kRainPerFrame, .advance = kAdvance, .salt = 0x7261696E};
    start(kRain);
}

void objSnow::onCreate() {
    static const Fall kSnow{.depth = kDepth, .kind = kSnowflake, .shape = engine::EmitterShape::Rectangle,
                            .left = -500, .right = 500, .above = 30, .aboveLow = 20,
                            .perFrame = 2, .advance = kAdvance, .salt = 0x736E6F77};
    start(kSnow);
}

// ---- thunderstorms -------------------------------------------------------------------------------

void objThunder::onCreate() {
    visible = false;
    rng_ = weatherRandom(*this, 0x7468756E);
}

void objThunder::onStep() {
    if (rng_.real(kChance) >= 1) return;
    const engine::View& v = view();
    world().create<objThunder_fork_complex>(rng_.real(world().roomWidth()), v.y);
    // A player who asked for fewer flashes still sees the bolt, but the sky stays dark.
    if (!g().reduceFlashes) world().create<objThunder_sheet>(v.x, v.y);
}

void objThunder_fork_complex::onCreate() {
    depth = kDepth;
    rng_ = weatherRandom(*this, 0x626F6C74);
    _x = x;
    _y = y;
}

// The stroke is built in the frame's last pass, after everything has moved, so each drawn frame
// shows the stroke of that frame.
void objThunder_fork_complex::onEndStep() {
    build();
    alpha -= 1.0 / 9;
    if (alpha < -kRounding) destroy();
}

void objThunder_fork_complex::build() {
    main_.clear();
    branches_.clear();
    double dir = 200 + rng_.real(140);
    for (int i = 0; i < _irr; ++i) {
        main_.push_back({_x, _y});
        if (rng_.real(_br) < 1) {
            const double length = rng_.real(40);
            const bool left = rng_.real(2) < 1;
            std::vector<BoltPoint> branch{{_x, _y}};
            for (int j = 1; j < length; ++j) {
                const double d = left ? 190 + rng_.real(60) : 350 - rng_.real(60);
                const BoltPoint& last = branch.back();
                const double step = rng_.real(_ml);
                branch.push_back({last.x + engine::lengthdirX(step, d), last.y + engine::lengthdirY(step, d)});
            }
            branches_.push_back(std::move(branch));
        }
        const double step = rng_.real(_ml);
        _x += engine::lengthdirX(step, dir);
        _y += engine::lengthdirY(step, dir);
        dir += rng_.real(60) - 30;
        if (dir > 340) dir -= rng_.real(60);
        if (dir < 200) dir += rng_.real(60);
    }
}

void objThunder_fork_complex::onDraw(engine::Draw& d) {
    if (alpha <= kRounding) return;  // the last frame before it goes is already dark
    d.setBlend(engine::Blend::Add);
    d.setColour(kColour);
    d.setAlpha(alpha / 2);
    auto stroke = [&](const std::vector<BoltPoint>& pts, double ox, double oy) {
        for (std::size_t i = 1; i < pts.size(); ++i)
            d.line(pts[i - 1].x + ox, pts[i - 1].y + oy, pts[i].x + ox, pts[i].y + oy);
    };
    // Nine passes, a pixel apart every way: a glow three pixels wide.
    for (int ox = -1; ox <= 1; ++ox)
        for (int oy = -1; oy <= 1; ++oy) {
            stroke(main_, ox, oy);
            for (const auto& b : branches_) stroke(b, ox, oy);
        }
    d.setBlend(engine::Blend::Normal);
    d.setAlpha(1);
    d.setColour(engine::kWhite);
}

void objThunder_fork_complex::describe(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["branches"] = branches_.size();
}

void objThunder_sheet::declare(engine::Declare<objThunder_sheet>& d) {
    d.sprite(sThunderSheet);
    d.depth(kDepth);
}

void objThunder_sheet::onCreate() { timer[0] = kLife; }

void objThunder_sheet::onStep() {
    if (opacity > 1) fadein = 0;
    opacity += fadein == 1 ? kStep : -kStep;
}

void objThunder_sheet::onTimer(int n) {
    if (n == 0) destroy();
}

void objThunder_sheet::onDraw(engine::Draw& d) {
    if (opacity <= kRounding) return;
    // It lies over the view wherever the view has climbed to since the flash began.
    const engine::View& v = view();
    const auto& info = world().sprites().info(sprite);
    d.sprite(sprite, 0, v.x, v.y,
             {.xscale = v.w / info.width, .yscale = v.h / info.height, .alpha = std::min(opacity, 1.0)});
}

void objThunder_sheet::describe(nlohmann::json& out) const {
    out["opacity"] = opacity;
    out["fadein"] = fadein;
}

void registerWeatherKinds() {
    engine::kindOf<objRain3>();
    engine::kindOf<objSnow>();
    engine::kindOf<objThunder>();
    engine::kindOf<objThunder_fork_complex>();
    engine::kindOf<objThunder_sheet>();
}

}  // namespace kestrava
