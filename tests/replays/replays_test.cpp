// Recorded runs as regression tests: every level was flown once by the bot with a seed of its own,
// its input recorded (tests/replays/<room>.input) with the run's final score and a checksum of its
// final dump. Playing the input back with the same seed must end in the same score and the same
// dump, byte for byte. A change that alters play on purpose re-records them all in the same commit
// (scripts/record-replays.sh) and says why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(KESTRAVA_SOURCE_DIR) / "tests" / "replays";
// Long enough for the bot to finish a level and the result box to settle.
constexpr long long kFrames = 5400;

// The levels, in play order.
const char* const kLevels[] = {"rLevel11", "rLevel12", "rLevel13", "rLevel14", "rBoss1",   "rLevel21",
                               "rLevel22", "rLevel23", "rLevel24", "rBoss2",   "rLevel31", "rLevel32",
                               "rLevel33", "rLevel34", "rBoss3",   "rLevel41", "rLevel42", "rLevel43",
                               "rLevel44", "rLevel51", "rLevel52", "rLevel53", "rLevel54", "rBoss5"};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// FNV-1a, 64 bits: enough to tell two dumps apart.
std::string checksum(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016" PRIx64, h);
    return out;
}

struct Outcome {
    double score = 0;
    std::string sum;
};

// Runs the game headless with `extra` arguments and gives the final score and the dump's checksum.
Outcome play(const std::string& room, std::uint64_t seed, const std::string& extra) {
    const fs::path dir = fs::temp_directory_path() / ("kestrava-replay-" + room + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string cmd = std::string(KESTRAVA_EXE) + " --headless --room " + room + " --seed " + std::to_string(seed) +
                            " --frames " + std::to_string(kFrames) + " --save-dir " + (dir / "save").string() +
                            " --dump " + dump.string() + " " + extra + " >/dev/null 2>" + (dir / "err.txt").string();
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd << "\n" << slurp(dir / "err.txt");
    const std::string text = slurp(dump);
    Outcome o;
    o.sum = checksum(text);
    try {
        const auto doc = nlohmann::json::parse(text);
        const auto& g = doc.at("globals");
        const auto level = static_cast<int>(g.at("currentLevel").get<double>());
        o.score = g.at("levelScore").at(std::to_string(level)).get<double>();
    } catch (const std::exception& e) {
        ADD_FAILURE() << room << ": the dump does not read: " << e.what();
    }
    fs::remove_all(dir);
    return o;
}

std::uint64_t seedOf(int index) { return 1000 + static_cast<std::uint64_t>(index); }

class Replay : public ::testing::TestWithParam<int> {};

TEST_P(Replay, PlaysBackToTheRecordedScoreAndDump) {
    const int index = GetParam();
    const std::string room = kLevels[index];
    const fs::path file = kReplays / (room + ".input");
    if (std::getenv("KESTRAVA_RECORD_REPLAYS")) {
        // Re-recording: the bot flies the level, and the input it gave is played back once to
        // take the score and checksum from the replay itself.
        const fs::path recorded = fs::temp_directory_path() / (room + "-" + std::to_string(::getpid()) + ".input");
        play(room, seedOf(index), "--autoplay --record " + recorded.string());
        const Outcome o = play(room, seedOf(index), "--input " + recorded.string());
        std::ofstream out(file, std::ios::binary);
        out << "# replay of " << room << ": seed " << seedOf(index) << ", " << kFrames << " frames\n"
            << "# score " << nlohmann::json(o.score).dump() << " dump " << o.sum << "\n"
            << slurp(recorded);
        fs::remove(recorded);
        return;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << file << " is missing: scripts/record-replays.sh records it";
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    double score = 0;
    char sum[17] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "# score %lf dump %16s", &score, sum), 2) << file << ": " << line;
    const Outcome o = play(room, seedOf(index), "--input " + file.string());
    EXPECT_EQ(o.score, score) << room << " scored differently on replay";
    EXPECT_EQ(o.sum, std::string(sum)) << room << " ended in a different world on replay";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Replay, ::testing::Range(0, static_cast<int>(std::size(kLevels))),
                         [](const auto& info) { return std::string(kLevels[info.param]); });

}  // namespace
