// The game's table of kinds is complete before its world runs: installing the game registers every
// kind, so nothing that plays (any room of the room order, a level lost) names a kind for the first
// time. A kind first named in the middle of play would be one that the assembly forgot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kinds.h"
#include "tests/game_fixture.h"

namespace {

using KindTable = gametest::GameFixture;

std::vector<std::string> kindsFrom(std::size_t first) {
    const auto& kinds = engine::Kinds::registry();
    std::vector<std::string> names;
    for (std::size_t k = first; k < kinds.size(); ++k) names.push_back(kinds.name(static_cast<engine::KindId>(k)));
    return names;
}

TEST_F(KindTable, IsCompleteBeforeTheGameRunsAndStaysSoThroughEveryRoom) {
    launch();
    const std::size_t registered = engine::Kinds::registry().size();
    EXPECT_TRUE(engine::Kinds::registry().finalized());
    const std::vector<std::string> rooms = world->roomOrder();
    for (const auto& room : rooms) {
        world->goTo(room);
        steps(1);
        EXPECT_EQ(world->roomName(), room);
        steps(200);
    }
    // A level lost: the game-over box and the ship's explosion.
    world->goTo("rLevel11");
    steps(10);
    g().playerHealth = 0;
    steps(200);
    EXPECT_EQ(kindsFrom(registered), std::vector<std::string>{}) << "first named while the game ran";
}

}  // namespace
