// Reading schedules: every action becomes its verb's checked row as the file is read.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/instance.h"
#include "engine/schedule.h"
#include "fixture.h"

namespace {

struct oTestScheduled : engine::Instance {
    KIND(oTestScheduled, engine::Instance)
};

// A verb that reads every kind of field there is.
struct Make {
    // A row comes back from the schedule as an untyped pointer, so the tests cast it to this type
    // themselves.
    engine::KindId kind;
    double dx;
    int path;
    long long count;
};

// Each test gets its own libraries and folder. The folder is declared before the file name because
// the name is built from it.
struct ScheduleFile : ::testing::Test {
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    std::filesystem::path folder = enginetest::freshFolder("schedules");
    std::string file = (folder / "schedules.json").string();

    ScheduleFile() {
        // The result is dropped: the call is made before any load, since the files name this kind
        // only as text.
        engine::kindOf<oTestScheduled>();
        // The only path is named "18", so a row holding 18 carries the path's own number and not
        // its position in the library.
        paths.add("18", engine::Path({{0, 0}, {0, -100}}, false, false));
        schedules.defineVerb<Make>(
            "make",
            [](const engine::ActionFields& f) {
                // A missing "dx" falls back to 0, while "count" has no fallback and must be given,
                // from 1 to 10.
                return Make{f.kind("object"), f.number("dx", -100, 100, 0), f.pathNumber("path"),
                            f.whole("count", 1, 10)};
            },
            [](engine::Instance&, const Make&) {});
    }
    ~ScheduleFile() override { std::filesystem::remove_all(folder); }

    void load(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the whole text is in the file
        // before the load reads it.
        std::ofstream(file) << text;
        schedules.load(file, paths);
    }
};

// The file lists frame 3 before frame 0, so the moments must come out sorted, while actions within
// a moment keep their written order. The count 10.0 has a decimal point but is still whole.
TEST_F(ScheduleFile, ActionsBecomeTheirVerbsRowsInFrameOrder) {
    load(R"({"schedules": {"tTest": [
        {"frame": 3, "actions": [{"do": "make", "object": "oTestScheduled", "dx": -40.5, "path": 18, "count": 2}]},
        {"frame": 0, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": 1},
                                 {"do": "make", "object": "oTestScheduled", "path": 18, "count": 10.0}]}]}})");
    const auto& s = schedules.get(schedules.find("tTest"));
    ASSERT_EQ(s.moments.size(), 2u);
    EXPECT_EQ(s.moments[0].frame, 0);
    EXPECT_EQ(s.moments[1].frame, 3);
    ASSERT_EQ(s.moments[0].actions.size(), 2u);
    // The cast is unchecked and holds because every action here uses "make". After sorting, the
    // frame 3 action is in moments[1].
    const auto& late = *static_cast<const Make*>(s.moments[1].actions[0].row.get());
    EXPECT_EQ(late.kind, engine::kindOf<oTestScheduled>());
    EXPECT_EQ(late.dx, -40.5);
    EXPECT_EQ(late.path, 18);
    EXPECT_EQ(late.count, 2);
    const auto& second = *static_cast<const Make*>(s.moments[0].actions[1].row.get());
    EXPECT_EQ(second.dx, 0);  // the fallback of a field left out
    EXPECT_EQ(second.count, 10);
    EXPECT_EQ(s.moments[0].actions[0].verb, schedules.findVerb("make"));
}

struct BadCase {
    const char* name;
    // Pasted as raw JSON after a good moment, so errors must call it #2, counting from one.
    const char* moment;  // the second moment of schedule "tBad"
    const char* message;
};

struct BadSchedule : ScheduleFile, ::testing::WithParamInterface<BadCase> {};

// A sound schedule and a sound first moment come before the bad one, so the message has to pick
// out the right place. FAIL returns from the test when the load succeeds.
TEST_P(BadSchedule, IsAnErrorNamingTheFileScheduleAndMoment) {
    const auto& c = GetParam();
    const std::string good = R"({"frame": 0, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": 1}]})";
    try {
        load(std::string(R"({"schedules": {"tGood": [)") + good + R"(], "tBad": [)" + good + ", " + c.moment + "]}}");
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix; the case's own words may stand anywhere.
        EXPECT_EQ(what.rfind(file + ": schedule \"tBad\": moment #2", 0), 0u) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// Each case breaks one thing in an otherwise good moment. The number 18446744073709551615 is the
// largest unsigned 64-bit value and would turn into -1 as a signed one, while 1e300 fits no
// integer type, so both must be refused as out of range and not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSchedule,
    ::testing::Values(
        BadCase{"unknown_verb", R"({"frame": 4, "actions": [{"do": "mkae"}]})", R"((frame 4): no such verb "mkae")"},
        BadCase{"unknown_kind", R"({"frame": 4, "actions": [{"do": "make", "object": "oNoSuch", "path": 18, "count": 1}]})",
                R"("make": field "object": no such object "oNoSuch")"},
        BadCase{"unknown_path", R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 19, "count": 1}]})",
                R"(field "path": no path 19)"},
        BadCase{"misspelt_field",
                R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": 1, "dz": 3}]})",
                R"(takes no field "dz")"},
        BadCase{"missing_field", R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18}]})",
                R"(no field "count")"},
        BadCase{"huge_number",
                R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": 1, "dx": 1e300}]})",
                R"(field "dx" is out of range)"},
        BadCase{"huge_whole", R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": 1e300}]})",
                R"(field "count" is out of range)"},
        BadCase{"fraction", R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18.5, "count": 1}]})",
                R"(field "path" is not a whole number)"},
        BadCase{"text_for_number",
                R"({"frame": 4, "actions": [{"do": "make", "object": "oTestScheduled", "path": 18, "count": "two"}]})",
                R"(field "count" is not a number)"},
        BadCase{"huge_frame", R"({"frame": 1e300, "actions": []})", R"("frame" is out of range)"},
        BadCase{"huge_whole_frame", R"({"frame": 18446744073709551615, "actions": []})", R"("frame" is out of range)"},
        BadCase{"negative_frame", R"({"frame": -1, "actions": []})", R"("frame" is out of range)"},
        BadCase{"no_verb", R"({"frame": 4, "actions": [{"object": "oTestScheduled"}]})", R"(without a "do" verb)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
