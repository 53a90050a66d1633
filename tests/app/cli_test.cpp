// The command line as tests and tools drive it: exit statuses, the dump, determinism.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <sys/wait.h>

namespace {

// status is -1 when the shell did not exit normally, which no test here expects; err is all that
// the command wrote to stderr.
struct Result {
    int status;
    std::string err;
};

// The process id keeps test processes that run side by side apart. Repeated calls give the same
// folder with its files still in it, so a test must clear whatever a leftover would spoil.
std::filesystem::path scratch() {
    auto p = std::filesystem::temp_directory_path() / ("kestrava-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

// Runs the command through the shell, throws its stdout away and reads its stderr back from a file
// that the next run overwrites. exe stands unquoted at the front, so it can carry an environment
// setting before the program, as the test of a broken room order does with KESTRAVA_ROOT.
Result run(const std::string& args, const char* exe = KESTRAVA_EXE) {
    const auto errFile = scratch() / "stderr.txt";
    const std::string cmd = std::string(exe) + " " + args + " >/dev/null 2>" + errFile.string();
    const int raw = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    // system returns a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
    // and WEXITSTATUS takes the 2 out.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// A file that cannot be opened reads as an empty string, without an error, so two missing files
// compare as equal.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kRoom = std::string(KESTRAVA_SOURCE_DIR) + "/tests/rooms/rEngineDemo.tmj";

// 2^64 as a seed and 2^63 as a screenshot's frame are each one past the largest unsigned and
// signed 64-bit number. The list also holds a screenshot without its --at and an input file that
// does not exist.
TEST(CommandLine, BadArgumentsGiveOneLineAndStatusTwo) {
    // Numbers out of their range are refused before anything runs, not wrapped, clamped or run for ever.
    for (const char* args : {"--frames -3", "--frames -1", "--frames 99999999999999999999", "--frames 1e3",
                             "--frames 12x", "--seed -1", "--seed 18446744073709551616", "--seed 0x10",
                             "--scale 0", "--scale 99999999999", "--screenshot a.png --at -1",
                             "--screenshot a.png --at 9223372036854775808", "--no-such-flag", "--os amiga",
                             "--display 12by34", "--screenshot a.png", "--input /no/such/file"}) {
        const auto r = run(std::string("--headless ") + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("kestrava: ", 0), 0u) << r.err;
        EXPECT_LE(r.err.size(), 120u) << r.err;
    }
    // The ends of each range are numbers like any other.
    EXPECT_EQ(run("--headless --frames 0 --seed 18446744073709551615 --room " + kRoom).status, 0);
    EXPECT_EQ(run("--headless --frames 1 --seed 0 --room " + kRoom).status, 0);
}

TEST(CommandLine, BrokenDataNamesTheFileWithStatusOne) {
    const auto dir = scratch();
    std::ofstream(dir / "rBad.tmj") << "{ \"orientation\": \"orthogonal\", \"layers\": 5 ";
    auto r = run("--headless --frames 1 --room " + (dir / "rBad.tmj").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rBad.tmj"), std::string::npos) << r.err;
    // A broken room of the room order, read while the start-up room plays: the game stops as it
    // leaves the start-up, or at the end of a run that never left it, with nothing written.
    const auto root = dir / "root";
    // The data is copied because a room in it gets overwritten, while the assets are only linked.
    // The copy has no overwrite option and would throw on files already there, so the old tree
    // goes first; remove_all takes away the link to the assets, not what it points to.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::string(KESTRAVA_SOURCE_DIR) + "/data", root / "data", std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(std::string(KESTRAVA_SOURCE_DIR) + "/assets", root / "assets");
    std::ofstream(root / "data/rooms/rHelp.tmj") << "{\"orientation\": \"orthogonal\", \"layers\": [";
    // One frame is for the run that ends still in the start-up room, 600 for the one that leaves
    // it. A never.json from an earlier pass would fail the last check, so it is removed first.
    for (const char* frames : {"1", "600"}) {
        std::filesystem::remove(dir / "never.json");
        r = run("--headless --frames " + std::string(frames) + " --save-dir " + (dir / "save").string() + " --dump " +
                (dir / "never.json").string(),
                ("KESTRAVA_ROOT=" + root.string() + " " + KESTRAVA_EXE).c_str());
        EXPECT_EQ(r.status, 1) << frames;
        EXPECT_EQ(r.err.rfind("kestrava: " + (root / "data/rooms/rHelp.tmj").string() + ": ", 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "never.json")) << frames;
    }
    std::ofstream(dir / "script.txt") << "10 press 1 2\n11 wave\n";
    r = run("--headless --frames 1 --room " + kRoom + " --input " + (dir / "script.txt").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script.txt:2"), std::string::npos) << r.err;
}

TEST(CommandLine, DumpDescribesTheWorldAndRepeatsForTheSameSeedAndInput) {
    const auto dir = scratch();
    std::ofstream(dir / "drag.txt") << "5 press 240 600\n6 move 250 580\n30 release 250 580\n";
    const std::string common = "--headless --frames 60 --seed 11 --save-dir " + (dir / "save").string() + " --room " +
                               kRoom + " --input " + (dir / "drag.txt").string();
    // Only the first run records, so equal dumps also show that recording does not change the
    // play.
    ASSERT_EQ(run(common + " --dump " + (dir / "a.json").string() + " --record " + (dir / "rec.txt").string()).status, 0);
    ASSERT_EQ(run(common + " --dump " + (dir / "b.json").string()).status, 0);
    const std::string a = slurp(dir / "a.json");
    EXPECT_EQ(a, slurp(dir / "b.json"));
    const auto doc = nlohmann::json::parse(a);
    EXPECT_EQ(doc["frame"], 60);
    EXPECT_EQ(doc["room"], kRoom);
    for (const char* key : {"globals", "view", "instances", "counts", "sounds"}) EXPECT_TRUE(doc.contains(key)) << key;
    for (const char* key : {"x", "y", "w", "h", "angle"}) EXPECT_TRUE(doc["view"].contains(key)) << key;
    // The recording replays as the same input.
    EXPECT_EQ(slurp(dir / "rec.txt").substr(slurp(dir / "rec.txt").find('\n') + 1),
              "5 press 240 600\n6 move 250 580\n30 release 250 580\n");
}

TEST(CommandLine, ARecordedFocusLossReplaysWithItsPause) {
    const auto dir = scratch();
    // The focus returns at frame 90 and the run lasts 150, so the pause found at the end shows
    // that regaining focus does not resume the play by itself.
    std::ofstream(dir / "away.txt") << "20 press 240 600\n30 move 200 560\n60 focus lost\n90 focus gained\n";
    auto play = [&](const std::string& input, const std::string& name, const std::string& more = "") {
        const auto save = dir / (name + "-save");
        std::filesystem::remove_all(save);
        const auto dump = dir / (name + ".json");
        EXPECT_EQ(run("--headless --room rLevel11 --frames 150 --seed 5 --save-dir " + save.string() + " --input " +
                      input + " --dump " + dump.string() + more)
                      .status,
                  0);
        return slurp(dump);
    };
    const auto rec = dir / "away-rec.txt";
    const std::string live = play((dir / "away.txt").string(), "live", " --record " + rec.string());
    EXPECT_NE(slurp(rec).find("\n60 focus lost\n90 focus gained\n"), std::string::npos) << slurp(rec);
    EXPECT_EQ(play(rec.string(), "replay"), live);
    // Two runs that both ignored the focus loss would also match, so the pause itself is checked.
    const auto doc = nlohmann::json::parse(live);
    EXPECT_EQ(doc["globals"]["paused"], 1);
    EXPECT_EQ(doc["counts"]["oPauseBox"], 1);
}

TEST(CommandLine, ALevelFlownByTheBotRepeatsFrameForFrame) {
    const auto dir = scratch();
    auto once = [&](const std::string& name) {
        const auto save = dir / (name + "-save");
        std::filesystem::remove_all(save);
        const auto dump = dir / (name + ".json");
        EXPECT_EQ(run("--headless --room rLevel11 --autoplay --frames 900 --seed 21 --save-dir " + save.string() +
                      " --dump " + dump.string())
                      .status,
                  0);
        return slurp(dump);
    };
    // Each run gets its own emptied save folder, so neither starts from what the other saved.
    const std::string a = once("first"), b = once("second");
    EXPECT_EQ(a, b);
    const auto doc = nlohmann::json::parse(a);
    EXPECT_GT(doc["instances"].size(), 20u);  // a level in full swing, not an empty room
    EXPECT_GT(doc["globals"]["levelScore"]["1"].get<double>(), 0);
}

// The headless game plays exactly as the game does, and starts without the window and audio
// libraries it never uses.
TEST(CommandLine, TheHeadlessGamePlaysAsTheGameDoesWithoutTheWindowOrAudioLibraries) {
    const auto dir = scratch();
    auto play = [&](const char* exe, const std::string& name) {
        const auto save = dir / (name + "-save");
        std::filesystem::remove_all(save);
        const auto dump = dir / (name + ".json");
        EXPECT_EQ(run("--headless --room rLevel11 --autoplay --frames 1500 --seed 5 --save-dir " + save.string() +
                          " --dump " + dump.string(),
                      exe)
                      .status,
                  0);
        return std::pair{slurp(dump), slurp(save / "save.ini")};
    };
    const auto game = play(KESTRAVA_EXE, "game"), headless = play(KESTRAVA_HEADLESS_EXE, "headless");
    EXPECT_EQ(game.first, headless.first);
    EXPECT_EQ(game.second, headless.second);
    // slurp gives an empty string for a missing save, so without this the comparison above would
    // pass when neither game had saved.
    EXPECT_FALSE(game.second.empty()) << "the level was won and its results saved";
    const auto libs = dir / "libs.txt";
    // ldd lists the libraries bound at link time and those they need in turn, but not one that the
    // program opens while it runs.
    ASSERT_EQ(std::system(("ldd " + std::string(KESTRAVA_HEADLESS_EXE) + " >" + libs.string()).c_str()), 0);
    const std::string needed = slurp(libs);
    for (const char* lib : {"libSDL2", "libSDL2_mixer", "libfluidsynth", "libpulse", "libX11", "libGL"})
        EXPECT_EQ(needed.find(lib), std::string::npos) << lib << " is loaded:\n" << needed;
}

}  // namespace
