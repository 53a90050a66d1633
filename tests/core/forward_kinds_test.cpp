// The table of kinds that later parts of the game build: a reference finds its kind as soon as the
// kind registers, and the start-up check refuses a row that can never find one, naming the row.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/forward_kinds.h"
#include "engine/instance.h"
#include "game/registry.h"

namespace {

using kestrava::ForwardKind;
using kestrava::ForwardKindRow;

// A kind table of the test's own, so that registering a trap here leaves the game's alone.
engine::Kinds kindsNamed(const std::vector<std::string>& names) {
    engine::Kinds kinds;
    for (const auto& n : names) kinds.addMember(n, engine::kNoKind, [] { return std::make_unique<engine::Instance>(); }, false);
    kinds.finalize();
    return kinds;
}

// Rows of the test's own, standing for kinds a later part will build: the table may be empty when
// every part that others name is built.
constexpr ForwardKind kSnow{0}, kCutter{1}, kBeyond{2};
const std::vector<ForwardKindRow> kLater = {{kSnow, "oSnowBall", "enemies"}, {kCutter, "oGearCutter", "enemies"}};

TEST(ForwardKinds, AReferenceFindsItsKindOnceThePartThatBuildsItRegistersIt) {
    EXPECT_EQ(kestrava::kindOf(kSnow, kindsNamed({"oPlayer"}), kLater), engine::kNoKind);
    const engine::Kinds built = kindsNamed({"oPlayer", "oGearCutter", "oSnowBall"});
    EXPECT_EQ(kestrava::kindOf(kSnow, built, kLater), built.find("oSnowBall"));
    EXPECT_EQ(kestrava::kindOf(kCutter, built, kLater), built.find("oGearCutter"));
    EXPECT_EQ(kestrava::kindOf(kBeyond, built, kLater), engine::kNoKind) << "a reference past the table finds none";
}

TEST(ForwardKinds, TheGamesOwnTableFitsTheGamesKinds) {
    EXPECT_NO_THROW(kestrava::registerAllKinds());
    for (const auto& row : kestrava::forwardKinds()) EXPECT_EQ(kestrava::kindOf(row.kind), engine::Kinds::registry().find(row.name));
}

struct BadRow {
    const char* label;
    std::vector<ForwardKindRow> rows;
    std::vector<std::string> registered;
    std::string message;  // what the error must say, after the row's name
};

class ForwardKindCheck : public ::testing::TestWithParam<BadRow> {};

TEST_P(ForwardKindCheck, RefusesTheRowAndNamesIt) {
    const BadRow& c = GetParam();
    try {
        kestrava::checkForwardKinds(kindsNamed(c.registered), c.rows);
        FAIL() << "no error for " << c.label;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("core/forward_kinds.h"), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ForwardKindCheck,
    ::testing::Values(
        BadRow{"SpeltOtherwiseThanItsKind", {{kSnow, "osnowball", "enemies"}}, {"oSnowBall"},
               "\"osnowball\" (enemies/): no such kind; the kind that is registered is spelt \"oSnowBall\""},
        BadRow{"NotAnObjectName", {{kSnow, "SnowBall", "enemies"}}, {}, "\"SnowBall\" (enemies/): not the name of an object"},
        BadRow{"NoSuchFolder", {{kSnow, "oSnowBall", "enemy"}}, {}, "\"oSnowBall\" (enemy/): no such folder"},
        BadRow{"WrittenTwice",
               {{kSnow, "oSnowBall", "enemies"}, {kCutter, "oSnowBall", "enemies"}},
               {},
               "\"oSnowBall\" (enemies/): named twice"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ForwardKinds, RowsOfKindsNotBuiltOrAlreadyBuiltPass) {
    const std::vector<ForwardKindRow> rows = {{kSnow, "oSnowBall", "enemies"},
                                              {kCutter, "oGearCutter", "enemies"}};
    EXPECT_NO_THROW(kestrava::checkForwardKinds(kindsNamed({"oPlayer"}), rows));
    EXPECT_NO_THROW(kestrava::checkForwardKinds(kindsNamed({"oPlayer", "oSnowBall"}), rows));
}

}  // namespace
