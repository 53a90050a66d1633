// The frame loop: the order of reactions within a frame, timers, drawing by depth.
#include <string>
#include <vector>

#include "engine/instance.h"
#include "fixture.h"

namespace {

using enginetest::WorldFixture;

std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

struct oTestTarget : engine::Instance {
    KIND(oTestTarget, engine::Instance)
public:
    static void declare(engine::Declare<oTestTarget>& d) { d.sprite(engine::SpriteRef{"sBox"}); }
};

// Records every reaction with the frame it ran in, and where it stood.
struct oTestRecorder : engine::Instance {
    KIND(oTestRecorder, engine::Instance)
public:
    static void declare(engine::Declare<oTestRecorder>& d) {
        d.sprite(engine::SpriteRef{"sBox"});
        d.touching(&oTestRecorder::touchTarget);
    }
    void onCreate() override {
        timer[0] = 1;
        setHspeed(10);
    }
    void onTimer(int n) override { note("timer" + std::to_string(n) + " x=" + std::to_string(int(x))); }
    void onPressAnywhere() override { note("press"); }
    void onStep() override { note("step x=" + std::to_string(int(x))); }
    void touchTarget(oTestTarget&) { note("touch x=" + std::to_string(int(x))); }
    void onEndStep() override { note("end x=" + std::to_string(int(x))); }
};

TEST_F(WorldFixture, FrameRunsReactionsInTheGamesOrder) {
    std::vector<std::string> log;
    gLog = &log;
    auto& w = makeWorld();
    w.create<oTestTarget>(110, 100);
    w.create<oTestRecorder>(100, 100);
    w.step({{engine::InputEvent::Type::Press, 10, 10}});
    gLog = nullptr;
    // Timers, touch, each frame, then motion (x moves by 10), touching, end of frame.
    EXPECT_EQ(log, (std::vector<std::string>{"timer0 x=100", "press", "step x=100", "touch x=110", "end x=110"}));
}

// Fires chosen timers and logs them as "frame:timer".
struct oTestTimers : engine::Instance {
    KIND(oTestTimers, engine::Instance)
public:
    int rearm = 0;          // timer 0 sets itself again to this when it fires (0: not at all)
    int armOtherTo = -99;   // timer 0 sets timer 5 to this when it fires (-99: leaves it alone)
    void onTimer(int n) override {
        note(std::to_string(world().frame()) + ":" + std::to_string(n));
        if (n == 0 && rearm > 0) timer[0] = rearm;
        if (n == 0 && armOtherTo != -99) timer[5] = armOtherTo;
    }
};

struct TimerCase {
    const char* name;
    std::vector<std::pair<int, int>> set;  // timer, value, set at creation
    int rearm;
    int armOther;
    int frames;
    std::vector<std::string> expected;
};

struct TimerTest : WorldFixture, ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, FiresOnceNFramesLater) {
    const auto& c = GetParam();
    std::vector<std::string> log;
    gLog = &log;
    auto& w = makeWorld();
    auto& t = w.create<oTestTimers>(0, 0);
    for (auto [n, v] : c.set) t.timer[static_cast<std::size_t>(n)] = v;
    t.rearm = c.rearm;
    t.armOtherTo = c.armOther;
    steps(c.frames);
    gLog = nullptr;
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTest,
    ::testing::Values(
        TimerCase{"three", {{0, 3}}, 0, -99, 10, {"3:0"}},
        TimerCase{"one", {{0, 1}}, 0, -99, 5, {"1:0"}},
        TimerCase{"zeroIsOff", {{0, 0}}, 0, -99, 5, {}},
        TimerCase{"negativeIsOff", {{0, -4}}, 0, -99, 5, {}},
        TimerCase{"rearmedInItsReaction", {{0, 2}}, 2, -99, 7, {"2:0", "4:0", "6:0"}},
        TimerCase{"increasingOrderInOneFrame", {{7, 2}, {2, 2}, {0, 2}}, 0, -99, 3, {"2:0", "2:2", "2:7"}},
        // A timer set by another's reaction counts from then, even when set to 1 in the same frame.
        TimerCase{"setByAnotherFiresNextFrame", {{0, 2}}, 0, 1, 5, {"2:0", "3:5"}},
        // Re-arming a timer that was due in this frame, before its turn, postpones it.
        TimerCase{"rearmedBeforeItsTurn", {{0, 2}, {5, 2}}, 0, 3, 6, {"2:0", "5:5"}},
        // Switching off a timer that was due in this frame, before its turn, keeps it from firing.
        TimerCase{"switchedOffBeforeItsTurn", {{0, 2}, {5, 2}}, 0, -1, 6, {"2:0"}},
        TimerCase{"zeroedBeforeItsTurn", {{0, 2}, {5, 2}}, 0, 0, 6, {"2:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct oTestDepth : engine::Instance {
    KIND(oTestDepth, engine::Instance)
public:
    static void declare(engine::Declare<oTestDepth>& d) { d.sprite(engine::SpriteRef{"sBox"}); }
    void onDraw(engine::Draw& d) override {
        d.setColour(0xFF0000);
        d.setAlpha(0.5);
        drawSelf(d);
        d.rect(0, 0, 1, 1);
    }
    void onDrawAfter(engine::Draw& d) override { d.text(x, y, "after"); }
};

TEST_F(WorldFixture, DrawsByDepthLargerFirstThenTheAfterPass) {
    auto& w = makeWorld();
    auto& a = w.create<oTestDepth>(1, 0);
    auto& b = w.create<oTestDepth>(2, 0);
    auto& c = w.create<oTestDepth>(3, 0);
    a.depth = 0;
    b.depth = -1;
    c.depth = 10;
    engine::DrawList list;
    w.draw(list);
    std::vector<double> spriteXs, afterXs;
    for (const auto& cmd : list.commands) {
        if (cmd.type == engine::DrawCommand::Type::Sprite) spriteXs.push_back(cmd.x);
        if (cmd.type == engine::DrawCommand::Type::Text) afterXs.push_back(cmd.x);
    }
    EXPECT_EQ(spriteXs, (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(afterXs, (std::vector<double>{3, 1, 2}));
    // The colour and opacity set by one drawing step do not leak into the next.
    for (const auto& cmd : list.commands)
        if (cmd.type == engine::DrawCommand::Type::Text) {
            EXPECT_EQ(cmd.colour, engine::kBlack);
            EXPECT_EQ(cmd.alpha, 1.0);
        }
}

TEST_F(WorldFixture, InvisibleInstancesDrawNothingButStillRun) {
    auto& w = makeWorld();
    auto& a = w.create<oTestDepth>(1, 0);
    a.visible = false;
    a.setHspeed(2);
    steps(3);
    engine::DrawList list;
    w.draw(list);
    EXPECT_TRUE(list.commands.empty());
    EXPECT_DOUBLE_EQ(a.x, 7);
}

struct oTestAnim : engine::Instance {
    KIND(oTestAnim, engine::Instance)
public:
    int ends = 0;
    static void declare(engine::Declare<oTestAnim>& d) { d.sprite(engine::SpriteRef{"sAnim"}); }
    void onAnimationEnd() override { ++ends; }
};

TEST_F(WorldFixture, AnimationEndsWhenTheLastFrameIsPassed) {
    auto& w = makeWorld();
    auto& a = w.create<oTestAnim>(0, 0);
    a.imageSpeed = 0.5;  // four frames at half a frame each: eight frames a loop
    steps(7);
    EXPECT_EQ(a.ends, 0);
    EXPECT_DOUBLE_EQ(a.imageIndex, 3.5);
    steps(1);
    EXPECT_EQ(a.ends, 1);
    EXPECT_DOUBLE_EQ(a.imageIndex, 0);
}

}  // namespace
