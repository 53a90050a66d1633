#include "level/controller.h"

#include <cmath>
#include <stdexcept>

#include "core/links.h"
#include "core/shared_kinds.h"

namespace kestrava {

namespace {

using enum LevelKind;

// Who each level is: its controller, its index, the schedule it starts, whether floating islands
// drift by, and the boss's health with the share of it that each side gun gets.
constexpr LevelIdentity kLevels[] = {
    // name   controller     index  schedule    islands  boss  guns  kind
    {"1-1", "oLevel11",      1,  "",          true,    0,    0,   Ordinary},
    {"1-2", "oLevel12",      2,  "tLevel12",  false,   0,    0,   Ordinary},
    {"1-3", "oLevel13",      3,  "tLevel13",  false,   0,    0,   Ordinary},
    {"1-4", "oLevel14",      4,  "tLevel14",  false,   0,    0,   Ordinary},
    {"1-5", "oLevelBoss1",   5,  "tBoss1",    false,   200,  0,   Boss},
    {"2-1", "oLevel21",      6,  "tLevel21",  false,   0,    0,   Ordinary},
    {"2-2", "oLevel22",      7,  "tLevel22",  false,   0,    0,   Ordinary},
    {"2-3", "oLevel23",      8,  "tLevel23",  false,   0,    0,   Ordinary},
    {"2-4", "oLevel24",      9,  "tLevel24",  false,   0,    0,   Ordinary},
    {"2-5", "oLevelBoss2",   10, "tBoss2",    false,   200,  4,   Boss},
    {"3-1", "oLevel31",      11, "tLevel31",  false,   0,    0,   Ordinary},
    {"3-2", "oLevel32",      12, "",          true,    0,    0,   Ordinary},
    {"3-3", "oLevel33",      13, "tLevel33",  false,   0,    0,   Ordinary},
    {"3-4", "oLevel34",      14, "tLevel34",  false,   0,    0,   Ordinary},
    {"3-5", "oLevelBoss3",   15, "tBoss3",    false,   80,   5,   Boss},
    {"4-1", "oLevel41",      16, "tLevel41",  false,   0,    0,   Ordinary},  // a schedule with no moments
    {"4-2", "oLevel42",      17, "tLevel42",  false,   0,    0,   Ordinary},
    {"4-3", "oLevel43",      18, "tLevel43",  false,   0,    0,   Ordinary},
    {"4-4", "oLevel44",      19, "",          true,    0,    0,   Ordinary},
    {"5-1", "oLevel51",      20, "tLevel51",  false,   0,    0,   Ordinary},  // a schedule with no moments
    {"5-2", "oLevel52",      21, "tLevel52",  false,   0,    0,   Ordinary},
    {"5-3", "oLevel53",      22, "tLevel53",  false,   0,    0,   Ordinary},
    {"5-4", "oLevel54",      23, "tLevel54",  false,   0,    0,   Ordinary},
    {"5-5", "oLevelBoss5",   24, "tBoss5",    false,   150,  0,   Boss},
    {"",    "oLevelBoss4",   0,  "tBoss5",    false,   0,    0,   Boss4},
};

// The globals that a level's twenty enemy values go to, in the columns' order.
constexpr double Globals::* kEnemyColumns[] = {
    &Globals::monster1H, &Globals::monster2H, &Globals::shooter1H, &Globals::shooter1S, &Globals::shooter1V,
    &Globals::shooter2H, &Globals::shooter2S, &Globals::shooter2V, &Globals::flyerMo1H, &Globals::flyerMo1S,
    &Globals::flyerMo2H, &Globals::flyerMo2S, &Globals::flyerMo3H, &Globals::flyerMo3S, &Globals::snakeMo1H,
    &Globals::snakeMo1S, &Globals::snakeMo2H, &Globals::snakeMo2S, &Globals::enemyBulPower, &Globals::enemyPower,
};
static_assert(std::size(kEnemyColumns) == std::tuple_size_v<EnemyValues>);

struct LevelEnemies {
    std::string_view levelName;
    EnemyValues values;
};

// How hard each level is: health in hits of strength 1, firing periods in frames (0: never fires),
// volleys per burst, and the damage of a shot and of a body touch. The boss levels and 3-1, 3-2,
// 4-1 and 5-1 keep the start-up values. 1-1 hits hardest of all: 50 a shot and 75 a touch.
constexpr LevelEnemies kEnemies[] = {
    //        m1H m2H s1H  s1S s1V s2H  s2S s2V f1H  f1S f2H  f2S f3H  f3S sn1H sn1S sn2H sn2S bul body
    {"1-1", {  3,  0, 10,  50,  1,  0,   0,  0,  4,  75,  0,   0,  6,  50, 15,   0,  0,   0,  50, 75}},
    {"1-2", {  3,  6, 12,  75,  1, 10,  75,  3,  0,   0,  0,   0,  0,   0, 15,   0,  0,   0,  15, 25}},
    {"1-3", {  3,  8,  8,  75,  1,  9,  75,  1,  3, 100,  7,  75,  6,  50, 18,   0, 20,   0,  11, 15}},
    {"1-4", {  3,  8,  8,  75,  2, 12,  75,  2,  3, 100,  5, 100,  5, 100, 45,   0, 20,   0,   8, 12}},
    {"1-5", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"2-1", {  3,  7,  0,   0,  0,  0,   0,  0,  6,  75,  0,   0,  7,  75,  0,   0,  0,   0,   8, 12}},
    {"2-2", {  6,  6, 12,  75,  1, 10,  75,  3,  3, 100,  7,  75,  6,  50, 15,   0, 18,   0,  10, 15}},
    {"2-3", {  7,  8,  8, 150,  5,  5,  75,  1,  3, 100,  7,  75,  6,  50, 18,   0, 20,   0,  11, 15}},
    {"2-4", {  7,  8, 10,  75,  1, 12,  75,  2,  3, 100,  5, 100,  5, 100, 20,   0, 15,   0,   8, 12}},
    {"2-5", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"3-1", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"3-2", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"3-3", {  7,  8,  8,  75,  1,  9,  75,  1,  3, 100,  7,  75,  6,  50, 18,   0, 20,   0,  11, 15}},
    {"3-4", {  7,  8, 10,  75,  2, 13,  75,  2,  3, 100,  5, 100,  5, 100, 20,   0, 20,   0,   8, 12}},
    {"3-5", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"4-1", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"4-2", {  6,  6, 12,  75,  1, 10,  75,  3,  3, 100,  7,  75,  6,  50, 15,   0, 18,   0,  10, 15}},
    {"4-3", {  7,  8,  8, 150,  5,  5,  75,  1,  3, 100,  7,  75,  6,  50, 18,   0, 15,   0,  11, 15}},
    {"4-4", {  7,  8, 10,  75,  1, 12,  75,  2,  3, 100,  5, 100,  5, 100, 20,   0, 15,   0,   8, 12}},
    {"5-1", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
    {"5-2", {  6,  6, 12,  75,  1, 10,  75,  2,  3, 100,  7,  75,  6,  50, 15,   0, 18,   0,  10, 15}},
    {"5-3", {  7,  8,  8, 150,  8,  5,  75,  1,  3, 100,  7,  75,  6,  50, 18,   0, 20,   0,  11, 15}},
    {"5-4", {  7,  8, 10,  75,  1, 12,  75,  2,  3, 100,  5, 100,  5, 100, 20,   0, 15,   0,   8, 12}},
    {"5-5", {  3,  5,  5, 100,  5,  7, 100,  5,  3, 100,  5, 100,  5, 100,  9, 100,  9, 100,   2,  5}},
};

// oLevelBoss4 plays with the values of 5-5.
constexpr std::string_view kBoss4Values = "5-5";

// Where the heads-up display and the result box go, relative to the view.
constexpr double kCreatedHealthX = 141, kCreatedHealthY = 40, kCreatedButton = 30;
constexpr double kGameOverBoxLeft = 421, kGameOverBoxBelowTop = kMenuRoomHeight + 5304;
constexpr double kColliderAbove = 64, kCollider2Below = 300;
constexpr double kPowerButtonAbove = kBaseViewHeight - 105;  // from the view's top, whatever the view's height

}  // namespace

int LevelIdentity::chapter() const {
    for (char c : controller)
        if (c >= '1' && c <= '5') return c - '0';
    return 0;
}

std::span<const LevelIdentity> levelIdentities() { return kLevels; }

const LevelIdentity* levelIdentity(std::string_view controller) {
    for (const auto& l : kLevels)
        if (l.controller == controller) return &l;
    return nullptr;
}

const EnemyValues* enemyValues(std::string_view levelName) {
    for (const auto& e : kEnemies)
        if (e.levelName == levelName) return &e.values;
    return nullptr;
}

std::span<double Globals::* const> enemyColumns() { return kEnemyColumns; }

void setEnemyValues(Globals& g, const EnemyValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) g.*kEnemyColumns[i] = values[i];
}

void LevelController::onCreate() {
    level_ = levelIdentity(kindName());
    health_ = kindRef<oHealth>();
    pause_ = kindRef<oPause>();
    gameOverBox_ = kindRef<oGameOverBox>();
    winBox_ = kindRef<oWinBox>();
    if (!level_) {
        // A bare controller (no level of its own) still scrolls and follows.
        prevViewPos = view().x;
        return;
    }
    const bool boss = level_->kind != LevelKind::Ordinary;
    if (boss) {
        powerChange_ = kindRef<oPowerChange>();
        power_ = kindRef<oPower>();
    }
    auto startSchedule = [&] {
        if (level_->schedule.empty()) return;
        // The game checks every level's schedule when it loads its data (checkLevelSchedules); only
        // a world built without the game's schedules (a test's) can lack one, and it plays without.
        if (const auto s = world().schedules().find(level_->schedule); s != engine::kNoSchedule) {
            engine::Instance::startSchedule(s);
        }
    };

    if (level_->kind == LevelKind::Boss4) startSchedule();
    if (level_->bossHealth > 0) {
        g().bossHealth = level_->bossHealth;
        if (level_->sideGunShare > 0) g().sideGunHealth = g().bossHealth / level_->sideGunShare;
    }
    const std::string_view valuesOf = level_->kind == LevelKind::Boss4 ? kBoss4Values : level_->levelName;
    if (const EnemyValues* v = enemyValues(valuesOf)) setEnemyValues(g(), *v);
    prevViewPos = view().x;
    if (!boss) timer[0] = static_cast<int>(g().bgSpawnTime);
    createDisplay();
    if (level_->chapter() >= 2) world().releaseTextures();
    if (level_->levelName == "1-3") g().shake = 0;
    if (level_->currentLevel > 0) {
        g().currentLevel = level_->currentLevel;
        g().levelName = std::string(level_->levelName);
    }
    if (level_->kind != LevelKind::Boss4) startSchedule();
    if (level_->kind == LevelKind::Boss4) {
        // Its room has no warm-up of its own: load the first pictures it shows before play.
        world().warmTexture(spriteOf(sMonster1));
        world().warmTexture(spriteOf(bL1Tree1));
    }
}

namespace {

// The families of pictures a level may draw at any moment of its play: the ship and its weapons and
// powers, every monster, shot, prize and effect, the level's screens and boxes (the atlas lays them
// out on the same pages, assets/art/pages.json's play group). The bosses come with a boss fight.
constexpr std::string_view kLevelFamilies[] = {
    "player", "weapons", "powers",  "powers/effects",  "enemies", "enemies/flyers", "enemies/traps", "enemies/turrets",
    "pickups", "effects", "scenery", "weather", "level", "ui", "fonts", "results", "flags",
};

}  // namespace

void LevelController::onRoomStart() {
    if (!level_) return;
    for (const std::string_view family : kLevelFamilies) world().prefetchFamily(family);
    if (level_->kind != LevelKind::Ordinary) world().prefetchFamily("bosses");
    // The room's own backgrounds, the floating islands passing by, and the labels in the player's
    // language.
    for (const auto& b : world().room(world().roomName()).backgrounds) world().prefetchTexture(b.sprite);
    if (level_->islands) prefetchIslands(world());
    world().prefetchTexture(spriteOf(labelPicture(g().ULevel)));
}

void LevelController::createDisplay() {
    world().create(health_, kCreatedHealthX, kCreatedHealthY);
    if (level_->kind != LevelKind::Ordinary) {
        world().create(powerChange_, kCreatedButton, kCreatedButton);
        world().create(power_, kCreatedButton, kCreatedButton);
    }
    world().create(pause_, kCreatedButton, kCreatedButton);
}

void LevelController::onStep() {
    engine::View& v = view();

    // The box suspends the controller with everything else; until it does, one box is enough. A level
    // already won (its win box keeps the controller awake) cannot be lost any more.
    if (g().playerHealth <= 0 && !world().exists(gameOverBox_) && !world().exists(winBox_))
        world().create(gameOverBox_, v.x + v.w / 2 - kGameOverBoxLeft, v.y + kGameOverBoxBelowTop);

    v.y -= g().viewMovement;

    const oPlayer* ship = first<oPlayer>();
    if (ship && g().viewCanMove == 1) v.x = std::floor(ship->x / 6);
    else v.x = prevViewPos;
    prevViewPos = v.x;

    world().forEach<oCollider>([&](oCollider& c) { c.y = v.y - kColliderAbove; });
    world().forEach<oCollider2>([&](oCollider2& c) { c.y = v.y + v.h + kCollider2Below; });

    auto place = [&](engine::KindId k, double px, double py) {
        world().forEach(k, [&](engine::Instance& i) {
            i.x = px;
            i.y = py;
        });
    };
    place(health_, v.x + 30, v.y + 30);
    place(pause_, v.x + v.w - 60, v.y + 60);
    if (level_ && level_->kind != LevelKind::Ordinary) {
        place(powerChange_, v.x + 105, v.y + kPowerButtonAbove);
        place(power_, v.x + 870, v.y + kPowerButtonAbove);
    }
}

void LevelController::onTimer(int n) {
    // Every ordinary level arms timer 0; only the island levels start their islands with it.
    if (n == 0 && level_ && level_->islands) world().create(kindRef<oBG1>(), 112, view().y - 275);
}

void LevelController::describe(nlohmann::json& out) const {
    out["prevViewPos"] = prevViewPos;
}

KESTRAVA_BIND_KIND(LevelController)

void checkLevelSchedules(const engine::ScheduleLibrary& schedules, const std::string& file) {
    for (const auto& l : kLevels) {
        if (l.schedule.empty() || schedules.find(l.schedule) != engine::kNoSchedule) continue;
        throw std::runtime_error(file + ": no schedule \"" + std::string(l.schedule) + "\" (started by " +
                                 std::string(l.controller) + ")");
    }
}

void registerLevelKinds() {
    auto& kinds = engine::Kinds::registry();
    const engine::KindId base = engine::kindOf<LevelController>();
    for (const auto& l : kLevels)
        kinds.addMember(std::string(l.controller), base, [] { return std::make_unique<LevelController>(); }, false);
    engine::kindOf<oCollider>();
    engine::kindOf<oCollider2>();
}

}  // namespace kestrava
