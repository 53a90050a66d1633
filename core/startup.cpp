#include "core/startup.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/labels.h"
#include "core/save.h"
#include "core/settings.h"

namespace kestrava {

void oScreenControl::onCreate() {
    positionL1 = positionL2 = positionL3 = positionL4 = 0;
    const StartHeights base;
    heights.posL1 = positionL1 != 0 ? positionL1 + 500 : base.posL1;
    heights.posL2 = positionL2 != 0 ? positionL2 + 500 : base.posL2;
    heights.posL3 = positionL3 != 0 ? positionL3 + 500 : base.posL3;
    heights.posL4 = positionL4 != 0 ? positionL4 + 500 : base.posL4;

    Globals& s = g();
    s.playerBulStrength = 1;
    s.playerHealth = 100;
    s.expression = sFaceNormal;
    s.viewMovement = 6;
    s.viewMovementTemp = s.viewMovement;
    s.viewCanMove = 1;
    s.bgSpawnTime = 300;
    s.enemyBulPower = 2;
    s.enemyPower = 5;
    s.shake = 0;
    s.bulletPickupTime = 600;
    s.turrentRot = 1;
    s.powerStrength = 5;

    scrLoad(world());
    loadSettings(world());
    scrBestScores(world());
    scrPowers(world());

    s.monster1H = 3;
    s.monster2H = 5;
    s.shooter1H = 5;
    s.shooter1S = 100;
    s.shooter1V = 5;
    s.shooter2H = 7;
    s.shooter2S = 100;
    s.shooter2V = 5;
    s.flyerMo1H = 3;
    s.flyerMo1S = 100;
    s.flyerMo2H = 5;
    s.flyerMo2S = 100;
    s.flyerMo3H = 5;
    s.flyerMo3S = 100;
    s.snakeMo1H = 9;
    s.snakeMo1S = 100;
    s.snakeMo2H = 9;
    s.snakeMo2S = 100;
    s.enemyBulPower = 2;
    s.enemyPower = 5;

    // The display options (drawing straight to the screen, no double-tap reports, no power saving,
    // anti-aliasing and vertical sync) belong to the front end that opens the display. The random
    // generator is seeded once by the front end too: from the clock, or from --seed so that a
    // recorded game replays frame for frame.

    scrEnglish(s);
    timer[0] = 3;
    // The studio logo is the first picture a player sees: its page loads in the background while
    // the start-up runs its frames, so that the logo's first frame does not wait for it.
    if (s.roomAfterStartUp == "rCompanyLogo") world().prefetchTexture(world().sprite(sCompanyLogo));
    s.achieve_system = 0;
    const engine::OsKind os = world().device().os();
    if (os == engine::OsKind::Ios || os == engine::OsKind::Android) scheduleReminder(world());
}

const std::array<std::string_view, 5> kReminderMessages = {
    "Come! Let's save my brother!", "Ship is ready for war!", "I miss Candy...", "Monsters are trapped. Save them...",
    "Hello! Could you com and join our battle?"};

void scheduleReminder(engine::World& w) {
    engine::PlatformServices& phone = w.platform();
    // The game's own reminders carry this tag; whatever else is pending is the player's business.
    for (const engine::LocalNotification& n : phone.pendingNotifications())
        if (n.tag == kReminderTag) phone.cancelNotification(n.id);
    constexpr std::int64_t kOneDay = 24 * 60 * 60;
    engine::LocalNotification n;
    n.tag = kReminderTag;
    n.title = kAppName;
    n.message = w.random().choose(std::span<const std::string_view>(kReminderMessages));
    n.due = phone.now() + kOneDay;
    phone.scheduleNotification(n);
}

void oScreenControl::onTimer(int n) {
    if (n != 0) return;
    // The rooms were read and checked while this room played its frames: the game goes on with
    // them, or a broken one's error stops it here, before any other room runs.
    if (auto rooms = std::exchange(g().roomsBeingRead, {})) world().adoptRooms(rooms());
    const std::string next = g().roomAfterStartUp.empty() ? "rCompanyLogo" : g().roomAfterStartUp;
    fitViewsToDisplay(world(), heights, {next});
    world().goTo(next);
}

void oScreenControl::describe(nlohmann::json& out) const {
    out["positionL1"] = positionL1;
    out["positionL2"] = positionL2;
    out["positionL3"] = positionL3;
    out["positionL4"] = positionL4;
    out["posL1"] = heights.posL1;
    out["posL2"] = heights.posL2;
    out["posL3"] = heights.posL3;
    out["posL4"] = heights.posL4;
}

void oCompanyLogo::declare(engine::Declare<oCompanyLogo>& d) { d.sprite(sCompanyLogo); }

void oCompanyLogo::onCreate() {
    imageAlpha = 0;
    imageSpeed = 0;
    timer[0] = 150;
}

void oCompanyLogo::onStep() {
    if (imageAlpha < 1) imageAlpha = std::min(1.0, imageAlpha + kFadeStep);
}

void oCompanyLogo::onTimer(int n) {
    if (n == 0) world().goNext();
}

void oCompanyLogo::onDraw(engine::Draw& d) {
    if (!world().sprites().valid(sprite)) return;
    d.sprite(sprite, 0, x, y, {.alpha = imageAlpha});
}

void oCompanyLogo::describe(nlohmann::json& out) const { out["alpha"] = imageAlpha; }

void oLoadingScreen::declare(engine::Declare<oLoadingScreen>& d) { d.sprite(sLoadingScreen); }

void oLoadingScreen::onCreate() { timer[0] = 180; }

void oLoadingScreen::onTimer(int n) {
    if (n == 0) world().goNext();
}

void oLoadingScreen::onDraw(engine::Draw& d) {
    if (!world().sprites().valid(sprite)) return;
    const auto& picture = world().sprites().info(sprite);
    const double pw = picture.width, ph = picture.height;
    const auto& v = view();
    // The whole picture shows, as large as the view allows; on a display of another shape a row (or
    // column) a little inside its edge is drawn out to the view's edges, so the sky carries on
    // without a band. The strips start a little inside the picture to hide its soft outer pixels.
    const double scale = std::min(v.w / pw, v.h / ph);
    const double left = v.x + (v.w - pw * scale) / 2, top = v.y + (v.h - ph * scale) / 2;
    const double right = left + pw * scale, bottom = top + ph * scale;
    constexpr double kInset = 3;
    const double inset = kInset * scale;
    d.sprite(sprite, 0, left + picture.originX * scale, top + picture.originY * scale, {.xscale = scale, .yscale = scale});
    if (top > v.y + 0.5) {
        d.spritePart(sprite, 0, {0, kInset, pw, 1}, left, v.y, {.xscale = scale, .yscale = top + inset - v.y});
        d.spritePart(sprite, 0, {0, ph - kInset - 1, pw, 1}, left, bottom - inset,
                     {.xscale = scale, .yscale = v.y + v.h - bottom + inset});
    }
    if (left > v.x + 0.5) {
        d.spritePart(sprite, 0, {kInset, 0, 1, ph}, v.x, top, {.xscale = left + inset - v.x, .yscale = scale});
        d.spritePart(sprite, 0, {pw - kInset - 1, 0, 1, ph}, right - inset, top,
                     {.xscale = v.x + v.w - right + inset, .yscale = scale});
    }
    drawProgress(d, left, top, scale);
}

// The picture's three dots under the title, drawn again over it with the lit one stepping along
// them, so the wait is seen to go on.
void oLoadingScreen::drawProgress(engine::Draw& d, double left, double top, double scale) const {
    constexpr double kDotsX[] = {420, 480, 540};
    constexpr double kDotsY = 1350, kDotRadius = 16, kDotOutline = 3;
    constexpr engine::Colour kOutline = 0x1D1B33, kDot = 0xFFFFFF, kLit = 0xFFD23F;
    constexpr long long kStepFrames = 15;
    const auto lit = static_cast<std::size_t>((world().roomFrame() / kStepFrames) % std::size(kDotsX));
    for (std::size_t i = 0; i < std::size(kDotsX); ++i) {
        const double cx = left + kDotsX[i] * scale, cy = top + kDotsY * scale;
        d.setColour(kOutline);
        d.circle(cx, cy, (kDotRadius + kDotOutline) * scale);
        d.setColour(i == lit ? kLit : kDot);
        d.circle(cx, cy, (kDotRadius - kDotOutline) * scale);
    }
}

void registerCoreKinds() {
    engine::kindOf<oScreenControl>();
    engine::kindOf<oCompanyLogo>();
    engine::kindOf<oLoadingScreen>();
}

}  // namespace kestrava
