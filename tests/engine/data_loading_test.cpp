// Reading the game's data several pieces at once: every piece runs once and its fault is kept in
// its place, rooms read ahead are what reading them later gives, the pictures' lists come in path
// order, and paths worked out in pieces are the paths read whole.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#if defined(__linux__) && defined(__GLIBC__)
#include <sched.h>
#endif

#include "engine/run_together.h"
#include "engine/path.h"
#include "engine/room_book.h"
#include "engine/sprite.h"
#include "fixture.h"

namespace {

// An exception_ptr gives no direct access to what it holds, so the exception is thrown again and
// caught by its base. The pointer must not be null, as rethrow_exception requires, and something
// not derived from std::exception would pass straight through.
std::string messageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
}

TEST(RunTogether, RunsEveryTaskOnceAndKeepsEachFaultInItsPlace) {
    // One at a time, fewer than the 40 tasks, and more than there are tasks.
    for (const unsigned most : {1u, 3u, 64u}) {
        // Sized once and never grown: atomics can be neither copied nor moved, so the vector could
        // not reallocate them.
        std::vector<std::atomic<int>> runs(40);
        std::vector<std::function<void()>> tasks;
        for (std::size_t k = 0; k < runs.size(); ++k)
            tasks.emplace_back([&runs, k] {
                // Counted before the throw, so a task that fails counts as run too. The failing
                // ones are 3, 10, 17, 24, 31 and 38.
                ++runs[k];
                if (k % 7 == 3) throw std::runtime_error("task " + std::to_string(k));
            });
        const auto faults = engine::runTogether(tasks, most);
        // An ASSERT rather than an EXPECT, because the loop below indexes faults by task number.
        ASSERT_EQ(faults.size(), tasks.size());
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k], 1) << "task " << k << " with " << most;
            if (k % 7 == 3) EXPECT_EQ(messageOf(faults[k]), "task " + std::to_string(k));
            else EXPECT_FALSE(faults[k]) << "task " << k;
        }
    }
    EXPECT_TRUE(engine::runTogether({}, 4).empty());
}

TEST(RunTogether, ATaskWaitsForTheEndOfAnEarlierOneHoweverFewThreadsThereAre) {
    for (const unsigned most : {1u, 2u, 8u}) {
        for (const bool fails : {false, true}) {
            // The tasks hold this and the counters by reference, which holds good because
            // runTogether hands back the faults only once the tasks are over.
            engine::TaskEnd first;
            std::atomic<int> sawIt{0}, sawItFail{0};
            std::atomic<bool> done{false};
            std::vector<std::function<void()>> tasks{[&] {
                // run has two duties when its work throws: the waiters must learn of the failure,
                // and the exception must still come out of this task, as faults[0] is expected to
                // hold it.
                first.run([&] {
                    // Set before the throw, so it is true on failure as well; only what wait()
                    // returns tells the two cases apart.
                    done = true;
                    if (fails) throw std::runtime_error("the first");
                });
            }};
            for (int k = 0; k < 6; ++k)
                tasks.emplace_back([&] {
                    // A waiter let through too early, with done still false, adds to neither
                    // counter, and the count of 6 below then falls short.
                    if (!first.wait()) ++sawItFail;
                    else if (done) ++sawIt;
                });
            const auto faults = engine::runTogether(tasks, most);
            EXPECT_EQ(faults[0] != nullptr, fails) << most;
            EXPECT_EQ(sawIt, fails ? 0 : 6) << most;
            EXPECT_EQ(sawItFail, fails ? 6 : 0) << most;
        }
    }
}

// A helper kept off its maker's processor to start is, once working, as free as any thread: one
// left barred from a processor for good would cost a loaded machine's scheduler a choice.
TEST(RunTogether, AHelperStartedBesideWorksOnAThreadOfItsOwnFreeToRunAnywhere) {
    std::thread::id worker;
    // Starts true so that the last check passes on platforms where the processor mask is not read.
    bool free = true;
#if defined(__linux__) && defined(__GLIBC__)
    // The maker's own mask is taken before the helper starts, as the measure of what "anywhere"
    // means here; a test run may itself be confined to some processors.
    cpu_set_t allowed, seen;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
#endif
    std::thread t = engine::startBeside([&] {
        worker = std::this_thread::get_id();
#if defined(__linux__) && defined(__GLIBC__)
        // A pid of 0 means the calling thread, so inside the helper this reads the helper's mask.
        // A failed call counts as not free.
        free = sched_getaffinity(0, sizeof seen, &seen) == 0 && CPU_EQUAL(&seen, &allowed);
#endif
    });
    // Taken before join(), after which the thread object no longer has an id. The join also makes
    // the helper's writes to worker and free visible here without atomics.
    const std::thread::id started = t.get_id();
    t.join();
    EXPECT_EQ(worker, started);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(free) << "the helper is still kept off a processor";
}

struct RoomsAhead : ::testing::Test {
    std::filesystem::path folder = enginetest::freshFolder("rooms-ahead");
    engine::SpriteLibrary sprites;
    // A test may already have removed the folder itself; remove_all on a missing path is no error.
    ~RoomsAhead() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::string& text) {
        const auto file = (folder / (name + ".tmj")).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(file) << text;
        return file;
    }
    // Tiles are 1 by 1, so the room's size in pixels equals its size in tiles: a height of 200
    // stays 200.
    static std::string map(const std::string& background) {
        return R"({"orientation":"orthogonal","width":100,"height":200,"tilewidth":1,"tileheight":1,
            "properties":[{"name":"background0","type":"string","value":")" +
               background + R"("}], "layers":[{"type":"objectgroup","objects":[]}]})";
    }
};

TEST_F(RoomsAhead, ARoomReadAheadIsTakenAndNotReadAgain) {
    sprites.add({"bSky", 1, 64, 64, 0, 0, engine::MaskShape::Box, 0, 0, 64, 64, false});
    std::vector<engine::RoomRead> ahead{engine::readRoomAhead(write("rOne", map("bSky"))),
                                        engine::readRoomAhead(write("rTwo", map("bSky")))};
    // Read ahead while the pictures were not known: they are found when the room is taken.
    std::filesystem::remove_all(folder);
    // The files are gone by now, so a book that went back to the disk for either room would fail.
    engine::RoomBook book;
    book.setFolder(folder.string());
    book.preload({"rOne", "rTwo"}, sprites, &ahead);
    EXPECT_EQ(book.get("rTwo", sprites).name, "rTwo");
    EXPECT_EQ(book.get("rOne", sprites).backgrounds.at(0).sprite, sprites.find("bSky"));
    EXPECT_EQ(book.get("rOne", sprites).height, 200);
    // Taking a room leaves its entry with neither room nor failure.
    for (const auto& r : ahead) EXPECT_FALSE(r.room || r.failure) << r.file << " was not taken";
}

TEST_F(RoomsAhead, TheFaultOfARoomReadAheadIsToldInItsTurnAsReadingItThenWould) {
    sprites.add({"bSky", 1, 64, 64, 0, 0, engine::MaskShape::Box, 0, 0, 64, 64, false});
    auto withObject = [](std::string room) {
        // 12 is the length of "objects":[] with its quotes. The text must be present, or replace
        // would throw on the position find returns.
        return room.replace(room.find("\"objects\":[]"), 12, R"("objects":[{"id":7,"type":"oNoSuchKind","x":1,"y":2}])");
    };
    // The checks below pick their expected message by position in this list, so its order matters.
    const std::vector<std::string> files{write("rFine", map("bSky")), write("rUnknownPicture", map("bNoSuch")),
                                         write("rGarbled", "{ not json"),
                                         write("rNoColour", R"({"width":9,"height":9,"backgroundcolor":"#zzzzzz","layers":[]})"),
                                         write("rUnknownObject", withObject(map("bSky"))),
                                         write("rBoth", withObject(map("bNoSuch")))};
    // Read in its turn, read ahead, or read and checked ahead (as the game's loader does).
    enum Ahead { kNot, kRead, kChecked };
    auto faultOf = [&](const std::vector<std::string>& order, Ahead how) -> std::string {
        std::vector<engine::RoomRead> ahead;
        // With kNot the list stays empty but is still passed, so preload has to read the rooms
        // itself.
        if (how != kNot)
            for (const auto& f : files) {
                // All six files are read, whatever the order asks for, and outside the try: a
                // fault must be kept in the entry instead of thrown here. It also means faults of
                // rooms not asked for are lying in the list, and the last check, {"rFine"}, wants
                // none of them told.
                ahead.push_back(engine::readRoomAhead(f));
                if (how == kChecked) engine::checkRoomAhead(ahead.back());
            }
        engine::RoomBook book;
        book.setFolder(folder.string());
        try {
            book.preload(order, sprites, &ahead);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    for (const Ahead readAhead : {kNot, kRead, kChecked}) {
        // The second room's fault is told, not the third's, though both may already be known from
        // reading ahead.
        EXPECT_EQ(faultOf({"rFine", "rUnknownPicture", "rGarbled"}, readAhead),
                  files[1] + ": background 0 names an unknown picture \"bNoSuch\"");
        // rfind with position 0 tests only the beginning, leaving the parser's own wording open.
        // In "{ not json" the n stands at column 3.
        EXPECT_EQ(faultOf({"rGarbled", "rUnknownPicture"}, readAhead).rfind(files[2] + ": not valid JSON: line 1, column 3", 0), 0u);
        EXPECT_EQ(faultOf({"rNoColour"}, readAhead).rfind(files[3] + ": malformed map: ", 0), 0u);
        EXPECT_EQ(faultOf({"rFine", "rUnknownObject", "rGarbled"}, readAhead), files[4] + ": object #7 (oNoSuchKind): no such object");
        // A room with a picture and an object that are not there is told by its picture.
        EXPECT_EQ(faultOf({"rBoth", "rUnknownObject"}, readAhead), files[5] + ": background 0 names an unknown picture \"bNoSuch\"");
        EXPECT_EQ(faultOf({"rFine"}, readAhead), "");
    }
}

TEST(ManifestFolders, ReadEveryManifestBelowInPathOrderTheLaterPictureStanding) {
    const auto folder = enginetest::freshFolder("manifests");
    namespace fs = std::filesystem;
    // "a-b" sorts before "a/..." as text, after it as a path; a picture named twice takes the later.
    const std::vector<fs::path> inPathOrder{"a/b/c/d/manifest.json", "a/b/manifest.json", "a/manifest.json", "a-b/manifest.json"};
    for (std::size_t k = 0; k < inPathOrder.size(); ++k) {
        fs::create_directories((folder / inPathOrder[k]).parent_path());
        // The addition binds tighter than <<, so sTwice gets widths 1 to 4 in path order, and its
        // final width shows which manifest came last.
        std::ofstream(folder / inPathOrder[k]) << R"({"sprites":[{"name":"sTwice","width":)" << k + 1
                                               << R"(,"height":1},{"name":"sOnly)" << k << R"(","width":1,"height":1}]})";
        std::ofstream((folder / inPathOrder[k]).parent_path() / "sOther.svg") << "<svg/>";
    }
    std::ofstream(folder / "a" / "manifest.json.bak") << "not a manifest";
    // Following the link would read the three manifests under a again as z/..., giving 14 rows
    // instead of 8 and leaving sTwice with width 3.
    fs::create_directory_symlink(folder / "a", folder / "z");  // a link to a folder is not followed
    engine::SpriteLibrary sprites;
    sprites.loadManifestFolder(folder.string());
    // sTwice once, plus sOnly0 to sOnly3.
    EXPECT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites.info(sprites.find("sTwice")).width, 4);
    for (int k = 0; k < 4; ++k) EXPECT_NE(sprites.find("sOnly" + std::to_string(k)), engine::kNoSprite);
    const auto rows = engine::SpriteLibrary::readManifestFolder(folder.string());
    // The rows are not yet merged by name: four manifests of two rows, with sTwice at the even
    // places.
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(rows[2 * k].width, static_cast<double>(k + 1));
    // A manifest of the folder's own is one of its places (the game reads a place at a time, on
    // several threads), in its turn.
    std::ofstream(folder / "manifest.json") << R"({"sprites":[{"name":"sTop","width":9,"height":1}]})";
    const auto withTop = engine::SpriteLibrary::readManifestFolder(folder.string());
    ASSERT_EQ(withTop.size(), 9u);
    EXPECT_EQ(withTop[8].name, "sTop") << "the folder's own manifest.json comes after a-b/'s";
    fs::remove_all(folder);
}

TEST(PathsInParts, AreThePathsReadWholeAndTheFirstBrokenOneOfEachPartIsTold) {
    const auto folder = enginetest::freshFolder("paths-parts");
    const std::string file = (folder / "paths.json").string();
    std::ofstream(file) << R"({"paths": {
        "0": {"points": [[0, 0], [100, 0], [100, 100]], "smooth": true},
        "1": {"points": [[0, 0], [0, -50]]},
        "2": {"points": [[0, 0], [30, 40], [60, 0], [30, -40]], "smooth": true, "closed": true},
        "10": {"points": [[5, 5], [6, 6]], "closed": true},
        "3": {"points": [[0, 0], [1, 1]]}}})";
    engine::PathLibrary whole;
    whole.load(file);
    // Nine parts for five paths leaves some parts with nothing to walk, which must do no harm.
    for (const std::size_t parts : {1u, 2u, 4u, 9u}) {
        engine::PathLibrary inParts;
        const auto reading = inParts.read(file);
        ASSERT_EQ(inParts.size(), 5u);
        EXPECT_EQ(inParts.find("10"), whole.find("10"));  // named before any part is walked
        // The lengths and points are compared only after the last part is walked.
        for (std::size_t part = 0; part < parts; ++part) inParts.walk(reading, part, parts);
        for (const char* name : {"0", "1", "2", "10", "3"}) {
            const auto& a = whole.get(whole.find(name));
            const auto& b = inParts.get(inParts.find(name));
            // Compared exactly, not within a tolerance: dividing the work must not change the
            // arithmetic. The check against 0 rules out two paths that agree merely because
            // neither was walked.
            EXPECT_EQ(a.length(), b.length()) << name;
            EXPECT_GT(b.length(), 0) << name;
            EXPECT_EQ(a.pointAt(a.length() / 3).x, b.pointAt(b.length() / 3).x) << name;
            EXPECT_EQ(a.directionAt(a.length() / 2), b.directionAt(b.length() / 2)) << name;
        }
    }

    std::ofstream(file) << R"({"paths": {"a": {"points": [[0, 0]]}, "b": {"points": [[0, 0], [1, 1]]},
        "c": {"points": [[0, 0], [1]]}, "d": {"points": 7}}})";
    engine::PathLibrary broken;
    // Reading must succeed although three of the four paths are broken; faults in the points come
    // out of walk.
    const auto reading = broken.read(file);
    auto faultOf = [&](std::size_t part, std::size_t parts) -> std::string {
        try {
            broken.walk(reading, part, parts);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(faultOf(0, 1), file + ": path \"a\": needs at least two points");
    EXPECT_EQ(faultOf(0, 2), file + ": path \"a\": needs at least two points");
    // The second half holds c and d, both broken, and c is told as the earlier. Items are counted
    // from one: [1] lacks its second number.
    EXPECT_EQ(faultOf(1, 2), file + ": path \"c\": has no item #2");
    // With as many parts as paths, the last part holds d alone, so its fault is no longer hidden
    // behind c's.
    EXPECT_EQ(faultOf(3, 4), file + ": path \"d\": \"points\" is not a list");
    EXPECT_THROW(engine::PathLibrary().load(file), std::runtime_error);
    std::filesystem::remove_all(folder);
}

}  // namespace
