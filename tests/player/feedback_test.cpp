// What a hit looks and sounds like: the ship tinted and crying out whenever its health falls, the
// health bar's lost part paled and draining after, an enemy that a bullet leaves alive shining white
// a frame or two, and the flash at the ship's guns; the flashes spared to a player who asked for fewer.
#include <algorithm>
#include <string>
#include <vector>

#include "core/shared_kinds.h"
#include "pickups/hud.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using engine::Blend;
using engine::DrawCommand;
using enemytest::EnemyFixture;

struct Feedback : EnemyFixture {
    static void still(kestrava::Globals& g) {
        g.viewMovement = 0;
        g.viewCanMove = 0;
    }
    kestrava::oPlayer* standingShip(bool calm = false) {
        play(playtest::LevelRoom{}, still);
        g().reduceFlashes = calm ? 1 : 0;
        stepTo(160);
        return ship();
    }
    std::vector<DrawCommand> drawn(const char* sprite, long long owner = 0) {
        engine::DrawList list;
        world->draw(list);
        std::vector<DrawCommand> out;
        for (const auto& c : list.commands)
            if (c.sprite == world->spriteId(sprite) && (owner == 0 || c.owner == owner)) out.push_back(c);
        return out;
    }
    static long long added(const std::vector<DrawCommand>& cs) {
        return std::ranges::count_if(cs, [](const DrawCommand& c) { return c.blend == Blend::Add; });
    }
};

TEST_F(Feedback, AFallOfHealthTintsTheShipLightsItBrieflyAndPlaysTheHurtSoundOnce) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "fewer flashes" : "flashes");
        kestrava::oPlayer* s = standingShip(calm);
        // Ship 1 is drawn plainly while nothing hurts it; whatever takes health then shows.
        auto plain = drawn("sPlayer1", s->serial());
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0].colour, engine::kWhite);
        const int before = audio.timesPlayed("sndShipHurt");
        kestrava::hurtShip(g(), 15);
        steps(1);
        EXPECT_EQ(audio.timesPlayed("sndShipHurt"), before + 1);
        auto hit = drawn("sPlayer1", s->serial());
        ASSERT_FALSE(hit.empty());
        EXPECT_NE(hit[0].colour, engine::kWhite) << "tinted";
        EXPECT_EQ(added(hit), calm ? 0 : 2) << "lit near white only with the flashes on";
        steps(3);
        hit = drawn("sPlayer1", s->serial());
        EXPECT_NE(hit[0].colour, engine::kWhite);
        EXPECT_EQ(added(hit), 0) << "the white is over after two frames";
        steps(10);
        EXPECT_EQ(drawn("sPlayer1", s->serial())[0].colour, engine::kWhite);
        EXPECT_EQ(audio.timesPlayed("sndShipHurt"), before + 1) << "one sound for one fall";
        // Healing is no hit.
        g().playerHealth += 10;
        steps(1);
        EXPECT_EQ(audio.timesPlayed("sndShipHurt"), before + 1);
    }
}

TEST_F(Feedback, TheHealthJustLostStaysPaledOnTheBarThenDrains) {
    standingShip();
    const auto* bar = world->first<kestrava::oHealth>();
    ASSERT_TRUE(bar);
    g().playerHealth = 50;
    steps(1);
    using K = kestrava::oHealth;
    EXPECT_DOUBLE_EQ(bar->filledWidth(), 134);
    EXPECT_DOUBLE_EQ(bar->lostWidth(), 268);
    steps(K::kLostHoldFrames - 2);
    EXPECT_DOUBLE_EQ(bar->lostWidth(), 268) << "held a moment";
    // A second hit while it holds holds it again, from where it stood.
    g().playerHealth = 40;
    steps(K::kLostHoldFrames - 1);
    EXPECT_DOUBLE_EQ(bar->lostWidth(), 268);
    steps(10);
    EXPECT_LT(bar->lostWidth(), 268);
    EXPECT_GT(bar->lostWidth(), bar->filledWidth());
    // The paled part is the bar's own fill under a white veil, right of the filled part.
    engine::DrawList list;
    world->draw(list);
    const auto full = world->spriteId("sHealthBarFull");
    const auto lost = std::ranges::find_if(list.commands, [&](const DrawCommand& c) {
        return c.type == DrawCommand::Type::SpritePart && c.sprite == full && c.partLeft > 0;
    });
    ASSERT_NE(lost, list.commands.end());
    EXPECT_DOUBLE_EQ(lost->partLeft, bar->filledWidth());
    EXPECT_EQ(std::next(lost)->type, DrawCommand::Type::Rect);
    EXPECT_EQ(std::next(lost)->colour, engine::kWhite);
    steps(100);
    EXPECT_DOUBLE_EQ(bar->lostWidth(), bar->filledWidth()) << "drained to the health left";
    // Healing leaves nothing paled.
    g().playerHealth = 90;
    steps(1);
    EXPECT_DOUBLE_EQ(bar->lostWidth(), bar->filledWidth());
}

// An ordinary enemy, a turret that draws its own base and light, and the still turret with its own hit rule.
struct Struck {
    const char* kind;
    const char* picture;
};
constexpr Struck kStruck[] = {
    {"oMonster1", "sMonster1"},
    {"oShooter21", "sShooter21"},
    {"oShooter72Still", "sShooter72Still"},
};

TEST_F(Feedback, AnEnemyThatAHitLeavesAliveShinesWhiteForTwoFramesAndOneItKillsDoesNot) {
    for (const Struck& e : kStruck) {
        for (const bool calm : {false, true}) {
            SCOPED_TRACE(std::string(e.kind) + (calm ? ", fewer flashes" : ", flashes"));
            standingShip(calm);
            auto& m = static_cast<kestrava::oEnemyL1&>(place(e.kind));
            m.shooterHealth = 3;
            EXPECT_EQ(added(drawn(e.picture, m.serial())), 0);
            hit(m);
            ASSERT_TRUE(world->get(m.handle()));
            EXPECT_EQ(added(drawn(e.picture, m.serial())), calm ? 0 : 2);
            steps(1);
            EXPECT_EQ(added(drawn(e.picture, m.serial())), calm ? 0 : 2);
            steps(1);
            EXPECT_EQ(added(drawn(e.picture, m.serial())), 0);
            // The killing hit leaves nothing to shine: it is gone.
            m.shooterHealth = 1;
            hit(m);
            EXPECT_FALSE(world->get(m.handle()));
        }
    }
}

TEST_F(Feedback, EachVolleyFlashesAtTheGunsWithoutASound) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "fewer flashes" : "flashes");
        kestrava::oPlayer* s = standingShip(calm);
        const auto sounds = audio.log().size();
        s->timer[kestrava::oPlayer::kVolley] = 1;
        steps(1);
        const auto flash = drawn("sSpark", s->serial());
        EXPECT_EQ(flash.size(), calm ? 0u : 1u);
        if (!calm) {
            EXPECT_EQ(flash[0].blend, Blend::Add);
            EXPECT_EQ(flash[0].x, s->x);
            EXPECT_LT(flash[0].y, s->y);
        }
        EXPECT_EQ(audio.log().size(), sounds) << "the fire stays silent";
    }
}

}  // namespace
