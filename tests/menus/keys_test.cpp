// The game played without a mouse: the focus ring on the screens' buttons, moved by up and down
// and pressed by the confirm key, the pause key in a level, and level 1-1 flown with the four
// direction keys from the main menu to the win box.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/assets.h"
#include "core/focus.h"
#include "core/links.h"
#include "core/shared_kinds.h"
#include "tests/game_fixture.h"
#include "tests/menus/focus_ring.h"

namespace {

using engine::Key;
using T = engine::InputEvent::Type;

struct KeysTest : gametest::GameFixture {
    void tap(Key k) {
        steps(1, {{T::KeyDown, 0, 0, k}});
        steps(1, {{T::KeyUp, 0, 0, k}});
    }
    std::vector<engine::DrawCommand> ring() { return gametest::focusRing(*world); }
    engine::Instance* ringed() { return gametest::ringedButton(*world); }
    // Steps until the room is `room`, at most `limit` frames.
    bool reach(const std::string& room, int limit = 60) {
        for (int i = 0; i < limit && world->roomName() != room; ++i) world->step();
        return world->roomName() == room;
    }
    // Up or down until the ring is on a button of the kind, at most once round the screen.
    bool ringOn(const std::string& kind) {
        for (int i = 0; i < 12; ++i) {
            if (engine::Instance* b = ringed(); b && b->kindName() == kind) return true;
            tap(Key::Down);
        }
        return false;
    }
};

TEST_F(KeysTest, TheRingShowsWithTheFirstKeyMovesInReadingOrderAndGoesAtATouch) {
    enter("rMenu");
    steps(5);
    EXPECT_TRUE(ring().empty()) << "a mouse player sees the menu as it always was";
    tap(Key::Down);
    engine::Instance* first = ringed();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kindName(), "oStart") << "the ring comes up on the button nearest the middle";
    tap(Key::Down);
    ASSERT_NE(ringed(), nullptr);
    EXPECT_EQ(ringed()->kindName(), "oStore");
    tap(Key::Up);
    tap(Key::Up);
    ASSERT_NE(ringed(), nullptr);
    EXPECT_LT(ringed()->y, first->y) << "up from the top button's neighbour goes above it";
    steps(1, {{T::Press, 5, 700, Key::Left}});
    steps(1, {{T::Release, 5, 700, Key::Left}});
    EXPECT_TRUE(ring().empty());
    EXPECT_EQ(world->roomName(), "rMenu");
}

TEST_F(KeysTest, OnANewScreenTheRingStandsOnItsMiddleButtonAndTheFirstKeyMovesItOn) {
    enter("rMenu");
    steps(5);
    tap(Key::Down);
    ASSERT_TRUE(ringOn("oSettings"));
    tap(Key::Confirm);
    ASSERT_TRUE(reach("rSettings"));
    steps(2);
    engine::Instance* shown = ringed();
    ASSERT_NE(shown, nullptr) << "the ring goes on showing on the new screen";
    const auto order = kestrava::focusCandidates(*world);
    const auto at = std::find(order.begin(), order.end(), shown);
    ASSERT_NE(at, order.end());
    ASSERT_NE(at + 1, order.end());
    tap(Key::Down);
    EXPECT_EQ(ringed(), *(at + 1)) << "the key moves the ring the player sees, not a hidden one";
}

TEST_F(KeysTest, ConfirmPressesTheRingedButtonAsATapWithItsClick) {
    enter("rMenu");
    tap(Key::Down);
    ASSERT_TRUE(ringOn("oSettings"));
    const auto clicks = audio.log().size();
    tap(Key::Confirm);
    ASSERT_GT(audio.log().size(), clicks);
    EXPECT_EQ(audio.log()[clicks].sound, "sndUIButton");
    EXPECT_TRUE(reach("rSettings"));
}

// Level 1-1 with the keyboard alone: the menus by the ring, the controls screen by confirm, the
// level flown by the direction keys (the bot's planner holding them as a player would), Escape's
// pause key pausing and taking the level up again, and the win box's buttons by the ring.
TEST_F(KeysTest, Level11FromTheMenuToTheWinBoxWithKeysAlone) {
    launch();
    ASSERT_TRUE(reach("rMenu", 600));
    steps(5);
    tap(Key::Confirm);
    ASSERT_TRUE(reach("rChapters"));
    steps(5);
    tap(Key::Confirm);
    ASSERT_TRUE(reach("rChapter1"));
    steps(2);
    tap(Key::Down);
    ASSERT_TRUE(ringOn("oLevelSelect"));
    tap(Key::Confirm);
    ASSERT_TRUE(reach("rControls"));
    steps(2);
    tap(Key::Confirm);
    ASSERT_TRUE(reach("rLevel11"));

    // The ship at a steady 12 pixels a frame, the same along a diagonal.
    steps(160);
    auto* ship = world->first<kestrava::oPlayer>();
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ring().empty()) << "the keys fly the ship; no ring over the level";
    const double x0 = ship->x, y0 = ship->y - world->view().y;
    steps(10, {{T::KeyDown, 0, 0, Key::Left}, {T::KeyDown, 0, 0, Key::Up}});
    steps(1, {{T::KeyUp, 0, 0, Key::Left}, {T::KeyUp, 0, 0, Key::Up}});
    const double moved = std::hypot(ship->x - x0, ship->y - world->view().y - y0);
    EXPECT_NEAR(moved, 120, 1) << "ten frames of two keys held";

    tap(Key::Pause);
    steps(30);
    EXPECT_EQ(g().paused, 1);
    EXPECT_NE(ringed(), nullptr) << "the pause box's buttons take the ring";
    tap(Key::Pause);
    steps(30);
    EXPECT_EQ(g().paused, 0);

    kestrava::Autoplay pilot(*world, kestrava::Autoplay::Hand::Keys);
    bool won = false;
    for (int i = 0; i < 6000 && !won && g().playerHealth > 0; ++i) {
        const auto keys = pilot.eventsFor(world->frame() + 1);
        for (const auto& e : keys) ASSERT_TRUE(e.type == T::KeyDown || e.type == T::KeyUp);
        world->step(keys);
        won = world->exists(kestrava::kindRef<kestrava::oWinBox>());
    }
    ASSERT_TRUE(won) << "health " << g().playerHealth;
    EXPECT_EQ(g().levelUnlocked, 2);
    steps(400);
    tap(Key::Down);
    ASSERT_TRUE(ringOn("oButtonNext"));
    tap(Key::Confirm);
    EXPECT_TRUE(reach("rLevel12"));
}

}  // namespace
