// The save file under the worst a player's machine does: the game killed (SIGKILL) at any moment
// while it writes results and purchases, and two games saving into one folder at once. After every
// kill the file parses, every key holds its old value or one that was being written, and no key is
// lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "core/save.h"
#include "engine/storage.h"
#include "tests/game_fixture.h"

namespace {

using gametest::GameFixture;

// What one game writes in a round: a result (level unlocked, candies, a best score) or a purchase
// (a character bought with the lowered balance, the power levels). Values are round * 1e6 + n, so
// a value tells which round and which save wrote it.
enum class Writer { Results, Purchases };

double valueOf(int round, int n) { return round * 1e6 + n; }

// The keys each writer owns; "totalCandies" both write, as the game's result box and shop do.
const std::vector<std::string>& keysOf(Writer w) {
    static const std::vector<std::string> results = {"levelUnlocked", "bestScore3", "bestScore17", "totalCandies"};
    static const std::vector<std::string> purchases = {"player4bought", "power2len", "power6len", "totalCandies"};
    return w == Writer::Results ? results : purchases;
}

struct SaveKill : GameFixture {
    std::map<std::string, double> expected;  // what the file held after the last check
    bool background = false;                 // the writers save on a writer thread, as the game does

    // A child that saves in a loop until it is killed, or `saves` times.
    pid_t startWriter(Writer who, int round, int saves) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        if (background) storage->saveInBackground();
        auto& s = g();
        for (int n = 1; n <= saves; ++n) {
            const double v = valueOf(round, n);
            if (who == Writer::Results) {
                s.levelUnlocked = v;
                s.bestScore[3] = v;
                s.bestScore[17] = v;
                s.totalCandies = v;
                kestrava::saveBestScore(*world, 3);
                kestrava::saveKeys(*world, {"levelUnlocked", "totalCandies", "bestScore17"});
            } else {
                s.player4bought = v;
                s.totalCandies = v;
                s.power2length = v;
                s.power6length = v;
                kestrava::saveCharacterBought(*world, 4);
                kestrava::saveKeys(*world, {"power2len", "power6len"});
            }
        }
        storage->finishSaves();  // as the game's end does
        ::_exit(0);
    }

    // Every key of the file is there and readable; a writer's keys hold their old value or one of
    // this round's; the rest hold exactly what they held. Takes the file as the new old values.
    void checkFile(int round, const char* when) {
        engine::IniDocument doc;
        doc.parse(readSave());
        for (auto& [key, old] : expected) {
            const auto got = doc.number("default", key);
            ASSERT_TRUE(got) << when << ", round " << round << ": " << key << " is lost";
            const bool written = std::ranges::count(keysOf(Writer::Results), key) + std::ranges::count(keysOf(Writer::Purchases), key) > 0;
            const bool fromThisRound = *got > valueOf(round, 0) && *got < valueOf(round + 1, 0);
            ASSERT_TRUE(*got == old || (written && fromThisRound))
                << when << ", round " << round << ": " << key << " = " << *got << " (was " << old << ")";
            old = *got;
        }
        for (const auto& entry : std::filesystem::directory_iterator(saveDir)) {
            const auto name = entry.path().filename().string();
            ASSERT_TRUE(name == "save.ini" || name.starts_with("save.ini.tmp-")) << name;
        }
    }

    void SetUp() override {
        // In memory where the system offers it: a kill hits the same steps, without waiting on a disk.
        if (std::filesystem::is_directory("/dev/shm")) {
            std::filesystem::remove_all(saveDir);
            saveDir = std::filesystem::path("/dev/shm") / saveDir.filename();
            std::filesystem::create_directories(saveDir);
            storage = std::make_unique<engine::IniFileStorage>(saveDir);
        }
        // A save with every key of the game in it, and one the game does not know.
        std::string text = "[default]\nfavouriteColour=12\n";
        for (const char* key : {"levelUnlocked", "playerType", "language", "totalCandies", "player2bought", "player3bought",
                                "player4bought", "player5bought", "player6bought", "powera", "powerb", "power1len",
                                "power2len", "power3len", "power4len", "power5len", "power6len", "power7len"})
            text += std::string(key) + "=7\n";
        for (int level = 1; level <= 24; ++level) text += kestrava::bestScoreKey(level) + "=7\n";
        writeSave(text);
        expected["favouriteColour"] = 12;
        for (const auto& line : {"levelUnlocked", "playerType", "totalCandies", "player4bought", "power2len", "power6len"})
            expected[line] = 7;
        for (int level = 1; level <= 24; ++level) expected[kestrava::bestScoreKey(level)] = 7;
        launch();
    }

    // Rounds of one or two games saving, killed at a random moment.
    void killRounds(int rounds) {
        std::mt19937 random(20261225);
        int kills = 0;
        for (int round = 1; round <= rounds; ++round) {
            // Most rounds one game saving; every third, two games saving into the folder at once.
            const bool two = round % 3 == 0;
            const pid_t first = startWriter(round % 2 ? Writer::Results : Writer::Purchases, round, 1000000);
            const pid_t second = two ? startWriter(round % 2 ? Writer::Purchases : Writer::Results, round, 1000000) : -1;
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
            for (pid_t p : {first, second}) {
                if (p <= 0) continue;
                ::kill(p, SIGKILL);
                int status = 0;
                ::waitpid(p, &status, 0);
                if (WIFSIGNALED(status)) ++kills;
            }
            checkFile(round, "after a kill");
            if (HasFatalFailure()) return;
        }
        EXPECT_GE(kills, rounds);
        RecordProperty("kills", kills);
        std::printf("%d games killed while saving; the file parsed and kept every key each time\n", kills);
    }
};

TEST_F(SaveKill, AGameKilledAtAnyMomentOfASaveLosesNothing) { killRounds(1000); }

// The game's own way: saves handed to a writer thread, the game killed while they are on the way.
TEST_F(SaveKill, AGameSavingInTheBackgroundKilledAtAnyMomentLosesNothing) {
    background = true;
    killRounds(300);
}

TEST_F(SaveKill, TwoGamesSavingAtOnceKeepEveryKeyOfBoth) {
    constexpr int kSaves = 200;
    const pid_t results = startWriter(Writer::Results, 1, kSaves);
    const pid_t purchases = startWriter(Writer::Purchases, 1, kSaves);
    for (pid_t p : {results, purchases}) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    checkFile(1, "after both finished");
    // Each game's last save is there, whichever finished first.
    for (const auto& key : {"levelUnlocked", "bestScore3", "bestScore17", "player4bought", "power2len", "power6len"})
        EXPECT_EQ(expected[key], valueOf(1, kSaves)) << key;
    EXPECT_EQ(expected["totalCandies"], valueOf(1, kSaves));
    EXPECT_EQ(expected["bestScore4"], 7);
}

}  // namespace
