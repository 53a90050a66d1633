#include "results/boxes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/links.h"
#include "core/save.h"
#include "core/shared_kinds.h"
#include "results/buttons.h"
#include "results/pause.h"

namespace kestrava {

namespace {

constexpr int kFramesPerSecond = 60;

// Everything beyond the top screen of the room sleeps once the win box opens: the level's end is
// played out on the screen where it happened.
constexpr engine::Rect kTopScreen{-100, -1000, kRoomWidth, kMenuRoomHeight};

// The boss levels end on a blast over the winning tune.
constexpr int kBossLevels[] = {5, 10, 15, 24};

// Where the win box carries its buttons and draws its words and numbers, from its top-left corner.
struct Offset {
    double x, y;
};
constexpr Offset kWinLevels{391, 650}, kWinRestart{597, 650}, kWinNext{804, 650};
constexpr Offset kWinFacebook{900, 100}, kWinTwitter{900, 830};

constexpr Offset kLostLevels{302, 826}, kLostRestart{512, 828}, kLostCry{421, 243};
constexpr Offset kLostFacebook{102, 770}, kLostTwitter{712, 770};

constexpr ResultText kWinText{{590, 165}, {527, 319}, {557, 389}, {567, 459}, {684, 270}, {684, 349}, {684, 424}};
constexpr ResultText kLostText{{426, 436}, {313, 550}, {343, 620}, {353, 690}, {470, 501}, {470, 580}, {470, 655}};

// Both boxes show their darkening from this corner; it covers the view wherever it is.
constexpr double kDarkenAt = 10;

// The fireworks burst anywhere over a band of the screen, 1500 wide and 768 high, 192 below the top.
constexpr double kFireworksTop = 192, kFireworksWidth = 1500, kFireworksHeight = 768;
constexpr double kFireworksScales[] = {0.3, 0.5, 0.7, 0.9, 1, 1};
constexpr int kBangBeats[] = {20, 30, 40, 50, 60};

int levelIndex(const Globals& g) { return levelIndexOf(g.currentLevel); }

// The share buttons are the services' own; the boxes make them and carry them.
engine::Handle shareButton(engine::World& w, engine::KindId kind, double x, double y) {
    engine::Instance* b = w.create(kind, x, y);
    return b ? b->handle() : engine::Handle{};
}

std::string wholeNumber(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

// ---- the darkening --------------------------------------------------------------------------------

void oDarken::declare(engine::Declare<oDarken>& d) { d.depth(kDarkenDepth); }

void oDarken::onDrawAfter(engine::Draw& d) {
    const engine::View& v = view();
    d.setColour(engine::kBlack);
    d.setAlpha(kOpacity);
    d.rect(v.x - kMargin, v.y - kMargin, v.x + v.w + kMargin, v.y + v.h + kMargin);
    d.setAlpha(1);
}

// ---- what both boxes share ------------------------------------------------------------------------

double& ResultBox::levelScore() const { return g().levelScore[static_cast<std::size_t>(levelIndex(g()))]; }

double& ResultBox::bestScore() const { return g().bestScore[static_cast<std::size_t>(levelIndex(g()))]; }

void ResultBox::bankCandies() {
    Globals& s = g();
    levelScore() += s.tempCandies;
    s.totalCandies += s.tempCandies;
    saveTotalCandies(world());
}

void ResultBox::recordBest() {
    best = 0;
    if (levelScore() > bestScore()) {
        best = 1;
        bestScore() = levelScore();
        if (const int level = levelIndex(g()); level > 0) saveBestScore(world(), level);
    }
}

void ResultBox::setCountUpStart() {
    const double score = levelScore();
    tempScore = score > kCountUpSpan ? score - kCountUpSpan : 0;
}

void ResultBox::arrive() {
    timer[kCountUp] = 1;
    timer[kRolling] = 1;
    create<oDarken>(kDarkenAt, kDarkenAt);
}

void ResultBox::startRolling() {
    if (rollingStarted_) return;
    rollingStarted_ = true;
    rolling = audio().play(sndScoreRolling);
}

void ResultBox::onTimer(int n) {
    switch (n) {
        case kRolling: startRolling(); return;
        case kCountUp:
            // Both timers fall due in the same frame, the count-up first: the rolling starts before
            // the first tick, so that the tick that ends the count-up always stops it.
            startRolling();
            if (tempScore < levelScore()) {
                tempScore += 1;
                timer[kCountUp] = 1;
                return;
            }
            if (rolling != engine::kNoSound) audio().stop(rolling);
            audio().play(sndScoreRollingStop);
            if (best == 1) bestScore() = levelScore();
            return;
        default: return;
    }
}

void ResultBox::drawLabel(engine::Draw& d, double label, double dx, double dy) const {
    const engine::SpriteId s = labelSprite(world(), label);
    if (world().sprites().valid(s)) d.sprite(s, 0, x + dx, y + dy);
}

void ResultBox::drawNumber(engine::Draw& d, double value, double dx, double dy) const {
    d.setFont("font1");
    d.setColour(engine::kWhite);
    d.text(x + dx, y + dy, wholeNumber(value), kBoxNumberScale);
    d.setColour(engine::kBlack);
    d.setFont("font2");
}

void ResultBox::drawText(engine::Draw& d, double title, const ResultText& at) const {
    const Globals& s = g();
    drawSelf(d);
    drawLabel(d, title, at.title.x, at.title.y);
    drawLabel(d, s.UYourScore, at.scoreLabel.x, at.scoreLabel.y);
    drawLabel(d, s.UBestScore, at.bestLabel.x, at.bestLabel.y);
    drawLabel(d, s.UCandies, at.candiesLabel.x, at.candiesLabel.y);
    drawNumber(d, tempScore, at.score.x, at.score.y);
    drawNumber(d, bestScore(), at.best.x, at.best.y);
    drawNumber(d, s.tempCandies, at.candies.x, at.candies.y);
}

void ResultBox::carry(engine::Handle h, double dx, double dy) const {
    if (engine::Instance* i = world().get(h)) {
        i->x = x + dx;
        i->y = y + dy;
    }
}

void ResultBox::describe(nlohmann::json& out) const {
    out["rolling"] = rolling;
    out["created"] = created;
    out["best"] = best;
    out["tempScore"] = tempScore;
}

// ---- the win box ----------------------------------------------------------------------------------

void oWinBox::declare(engine::Declare<oWinBox>& d) {
    d.sprite(sWinBox);
    d.depth(kBoxDepth);
}

void oWinBox::onCreate() {
    Globals& s = g();
    engine::World& w = world();

    audio().stopAll();
    audio().play(sndYouWin);
    if (std::find(std::begin(kBossLevels), std::end(kBossLevels), static_cast<int>(s.currentLevel)) != std::end(kBossLevels))
        audio().play(sndBossBlast);

    w.deactivateRegion(kTopScreen, false, this);
    // The screen shake sleeps with the surface object below; a tilt it leaves behind would stay.
    view().angle = 0;
    // The controller goes on scrolling the view, which the box keeps pace with, wherever the room
    // happens to have placed it.
    w.activateKind(kindRef<LevelController>());

    rolling = engine::kNoSound;
    created = 0;
    setVspeed(-kRiseSpeed);
    timer[kMultiplierEnd] = kFramesPerSecond / 4;

    // Nothing of the level's controls may be touched once it is won.
    w.deactivateKind(engine::kindOf<oPause>());
    for (const engine::KindId k : {kindRef<oPower>(), kindRef<oPowerChange>(), kindRef<oCandyBar>(),
                                   kindRef<oHealth>(), kindRef<oSurfaceResize>()})
        if (k != engine::kNoKind) w.deactivateKind(k);

    buttons_ = {create<oButtonLevels>(x + kWinLevels.x, y + kWinLevels.y).handle(),
                create<oButtonRestart>(x + kWinRestart.x, y + kWinRestart.y).handle(),
                create<oButtonNext>(x + kWinNext.x, y + kWinNext.y).handle()};
    multiplier = 2;

    // The level just won was the highest open one: the next one opens.
    if (s.levelUnlocked == s.currentLevel) {
        s.levelUnlocked += 1;
        saveLevelUnlocked(w);
    }
    bankCandies();
    recordBest();
    setCountUpStart();

    achievementCheck(*this);

    twitter_ = shareButton(w, kindRef<obj_share_button_twitter>(), x, y);
    facebook_ = shareButton(w, kindRef<obj_share_button_facebook>(), x, y);
}

void oWinBox::onStep() {
    Globals& s = g();
    if (y < view().y + kArriveAbove) {
        setVspeed(0);
        if (created == 0) {
            arrive();
            if (s.rated == 0) {
                s.rated = 1;
                ratingPrompt(world());
            }
        }
        created = 1;
    }
    // Keeps in step with the scrolling view, and out-climbs it during the first quarter second.
    y -= s.viewMovement * multiplier;
}

void oWinBox::onEndStep() {
    carry(buttons_[0], kWinLevels.x, kWinLevels.y);
    carry(buttons_[1], kWinRestart.x, kWinRestart.y);
    carry(buttons_[2], kWinNext.x, kWinNext.y);
    carry(facebook_, kWinFacebook.x, kWinFacebook.y);
    carry(twitter_, kWinTwitter.x, kWinTwitter.y);
}

void oWinBox::onTimer(int n) {
    switch (n) {
        case kMultiplierEnd: multiplier = 1; return;
        case kAchievement: achievementRetry(*this); return;
        default: ResultBox::onTimer(n); return;
    }
}

void oWinBox::onServiceReply(const engine::ServiceReply& reply) {
    if (reply.kind == engine::ServiceReply::Kind::Achievements) achievementListArrived(*this, reply.achievements);
}

void oWinBox::onDrawAfter(engine::Draw& d) {
    drawText(d, g().UYouWin, kWinText);
    drawPressed(d, world(), {buttons_[0], buttons_[1], buttons_[2]});
}

void oWinBox::describe(nlohmann::json& out) const {
    ResultBox::describe(out);
    out["multiplier"] = multiplier;
}

// ---- the fireworks --------------------------------------------------------------------------------

void oWinStarsGenerator::onCreate() {
    timer[kBurst] = kFirst;
    timer[kBang] = kFirst;
}

void oWinStarsGenerator::onStep() {
    x = view().x;
    y = view().y;
}

void oWinStarsGenerator::onTimer(int n) {
    switch (n) {
        case kBang:
            audio().play(sndFireworks);
            timer[kBang] = random().choose(std::span<const int>(kBangBeats));
            return;
        case kBurst: {
            const double bx = x + static_cast<double>(random().range(0, static_cast<long long>(kFireworksWidth)));
            const double by =
                y + kFireworksTop + static_cast<double>(random().range(0, static_cast<long long>(kFireworksHeight)));
            auto& burst = create<oWinStars>(bx, by);
            const double scale = random().choose(std::span<const double>(kFireworksScales));
            burst.imageXscale = scale;
            burst.imageYscale = scale;
            timer[kBurst] = kBurstEvery;
            return;
        }
        default: return;
    }
}

void oWinStars::declare(engine::Declare<oWinStars>& d) {
    d.sprite(sWinStars);
    d.depth(kFireworksDepth);
}

void oWinStars2::declare(engine::Declare<oWinStars2>& d) {
    d.sprite(sWinStars2);
    d.depth(kFireworksDepth);
}

// ---- the game-over box ----------------------------------------------------------------------------

void oGameOverBox::declare(engine::Declare<oGameOverBox>& d) {
    d.sprite(sGameOverBox);
    d.depth(kBoxDepth);
}

void oGameOverBox::onCreate() {
    engine::World& w = world();
    // A level that is already won cannot be lost any more: its win box stays the only box.
    if (w.exists<oWinBox>()) {
        destroy();
        return;
    }
    Globals& s = g();

    audio().stopAll();
    audio().play(sndGameOver);

    rolling = engine::kNoSound;
    setVspeed(-kRiseSpeed);
    view().angle = 0;
    if (!w.backgrounds().empty()) w.background(0).vspeed = 0;
    s.viewMovement = 0;
    created = 0;

    w.deactivateAll({}, this);
    // The ship stays awake to explode; so do the keepers of the parallax and of the textures.
    w.activateKind(kindRef<oBG2Control>());
    w.activateKind(kindRef<oFlusher>());
    w.activateKind(engine::kindOf<oPlayer>());
    w.forEach<oPlayer>([](oPlayer& p) { p.timer[oPlayer::kLoss] = 1; });

    buttons_ = {create<oButtonLevels>(x + kLostLevels.x, y + kLostLevels.y).handle(),
                create<oButtonRestart>(x + kLostRestart.x, y + kLostRestart.y).handle()};
    cry_ = create<oGameOverCry>(x + kLostCry.x, y + kLostCry.y).handle();

    bankCandies();
    recordBest();
    setCountUpStart();

    facebook_ = shareButton(w, kindRef<obj_share_button_facebook>(), x, y);
    twitter_ = shareButton(w, kindRef<obj_share_button_twitter>(), x, y);
}

void oGameOverBox::onStep() {
    if (y < view().y + kArriveAbove) {
        setVspeed(0);
        if (created == 0) arrive();
        created = 1;
    }
}

void oGameOverBox::onEndStep() {
    carry(cry_, kLostCry.x, kLostCry.y);
    carry(buttons_[0], kLostLevels.x, kLostLevels.y);
    carry(buttons_[1], kLostRestart.x, kLostRestart.y);
    carry(facebook_, kLostFacebook.x, kLostFacebook.y);
    carry(twitter_, kLostTwitter.x, kLostTwitter.y);
}

void oGameOverBox::onDestroy() {
    if (engine::Instance* face = world().get(cry_)) face->destroy();
}

void oGameOverBox::onDrawAfter(engine::Draw& d) {
    drawText(d, g().UGameOver, kLostText);
    drawPressed(d, world(), {buttons_[0], buttons_[1]});
}

void oGameOverBox::describe(nlohmann::json& out) const {
    ResultBox::describe(out);
    if (const engine::Instance* face = world().get(cry_)) out["cry"] = face->serial();
}

void oGameOverCry::declare(engine::Declare<oGameOverCry>& d) {
    d.sprite(sCryingFace);
    d.depth(kBoxButtonDepth);
}

// ---- registration ---------------------------------------------------------------------------------

void registerResultKinds() {
    engine::kindOf<oDarken>();
    engine::kindOf<oWinBox>();
    engine::kindOf<oWinStarsGenerator>();
    engine::kindOf<oWinStars>();
    engine::kindOf<oWinStars2>();
    engine::kindOf<oGameOverBox>();
    engine::kindOf<oGameOverCry>();
    engine::kindOf<oButtonLevels>();
    engine::kindOf<oButtonRestart>();
    engine::kindOf<oButtonNext>();
    engine::kindOf<oButtonPlay>();
    engine::kindOf<oButtonClose>();
    engine::kindOf<oPause>();
    engine::kindOf<oPauseBox>();
}

KESTRAVA_BIND_KIND(oDarken)
KESTRAVA_BIND_KIND(oGameOverBox)
KESTRAVA_BIND_KIND(oWinBox)
KESTRAVA_BIND_KIND(oWinStarsGenerator)

}  // namespace kestrava
