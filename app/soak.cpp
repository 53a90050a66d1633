// kestrava-soak: the bot plays every level in sequence, over and over, in one long run, as a player
// would: it flies each level, and when the result box is up it taps the box's buttons (next after a
// win, the level list after a loss, then the next level's button), so rooms change by the game's own
// road. Every frame is also drawn into a draw list, as a window would.
//
// It watches what a long session must keep in bounds and fails when one grows: the live instances
// in any frame, the instances a level starts with (the same on every pass through the levels), and
// the memory the program holds at each level's start (which must not keep growing pass after
// pass). It prints one line of figures per pass and a last line with the totals.
//
//   kestrava-soak [--seed N] [--frames N] [--save-dir DIR] [--max-instances N] [--verbose]
// (--verbose: a line for every level played)
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "core/rooms.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/draw.h"
#include "engine/kinds.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/game.h"
#include "results/pause.h"
#include "results/boxes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAVA_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRAVA_SOAK_ASAN 1
#endif
#ifdef KESTRAVA_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

// The bytes the program's heap holds now: live allocations, not what the allocator keeps aside.
std::size_t heapInUse() {
#ifdef KESTRAVA_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The largest the process has been in memory, in kilobytes (its peak resident set).
long peakResidentKb() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

std::optional<long long> wholeNumber(const char* text, long long lo, long long hi) {
    long long v = 0;
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "kestrava-soak: %s\nusage: kestrava-soak [--seed N] [--frames N] [--save-dir DIR] "
                         "[--max-instances N] [--verbose]\n", why);
    std::exit(2);
}

struct Settings {
    long long seed = 1;
    long long frames = 100000;
    long long maxInstances = 3000;
    std::string saveDir;
    bool verbose = false;
};

Settings readArguments(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            s.verbose = true;
            continue;
        }
        if (i + 1 >= argc) usage(("missing a value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--seed") {
            s.seed = wholeNumber(v, 0, 1LL << 62).value_or(-1);
            if (s.seed < 0) usage("--seed takes a whole number");
        } else if (a == "--frames") {
            s.frames = wholeNumber(v, 1, 1LL << 40).value_or(-1);
            if (s.frames < 0) usage("--frames takes a whole number from 1");
        } else if (a == "--max-instances") {
            s.maxInstances = wholeNumber(v, 1, 1LL << 30).value_or(-1);
            if (s.maxInstances < 0) usage("--max-instances takes a whole number from 1");
        } else if (a == "--save-dir") {
            s.saveDir = v;
        } else {
            usage(("unknown option " + a).c_str());
        }
    }
    return s;
}

// A level's figures on one pass.
struct LevelRun {
    std::string room;
    long long frames = 0;
    int startInstances = 0;
    std::size_t startHeap = 0;
    bool won = false, lost = false, left = false;
};

// The player's finger as the soak moves it: the bot's touches while it flies, taps on buttons when a
// box or a menu is up.
class Player {
public:
    explicit Player(engine::World& world) : world_(world) {}

    // A new level: a bot of its own, as a player's hand starts afresh.
    void fly() { bot_ = std::make_unique<kestrava::Autoplay>(world_); }
    [[nodiscard]] bool flying() const { return bot_ != nullptr; }

    std::vector<engine::InputEvent> eventsFor(long long frame) {
        std::vector<engine::InputEvent> out;
        if (bot_) {
            out = bot_->eventsFor(frame);
        } else if (!tap_.empty()) {
            out.push_back(tap_.front());
            tap_.erase(tap_.begin());
        }
        for (const auto& e : out) {
            if (e.type == engine::InputEvent::Type::Press) held_ = true;
            if (e.type == engine::InputEvent::Type::Release) held_ = false;
            if (e.type == engine::InputEvent::Type::Press || e.type == engine::InputEvent::Type::Move) last_ = {e.x, e.y};
        }
        return out;
    }

    // Lets go of the ship (the finger leaves where it is) and stops flying.
    void letGo() {
        bot_.reset();
        tap_.clear();
        if (held_) tap_.push_back({engine::InputEvent::Type::Release, last_.x, last_.y});
    }

    // Taps the first instance of the kind named, if there is one: a press on its middle, and the
    // release a frame later. False when there is none to tap or a tap is still under way.
    bool tap(std::string_view kindName) {
        if (!tap_.empty()) return false;
        const engine::KindId kind = engine::Kinds::registry().find(kindName);
        const engine::Instance* button = kind == engine::kNoKind ? nullptr : world_.first(kind);
        if (!button) return false;
        const engine::Shape shape = button->shape();
        const engine::Vec2 middle = shape.empty() ? engine::Vec2{button->x, button->y} : engine::Vec2{shape.cx, shape.cy};
        const engine::Vec2 d = world_.view().roomToDisplay(middle.x, middle.y);
        tap_.push_back({engine::InputEvent::Type::Press, d.x, d.y});
        tap_.push_back({engine::InputEvent::Type::Release, d.x, d.y});
        return true;
    }

private:
    engine::World& world_;
    std::unique_ptr<kestrava::Autoplay> bot_;
    std::vector<engine::InputEvent> tap_;
    bool held_ = false;
    engine::Vec2 last_{};
};

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = readArguments(argc, argv);
    const kestrava::Folders folders{KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR};
    namespace fs = std::filesystem;
    const fs::path saveDir = settings.saveDir.empty()
                                 ? fs::temp_directory_path() / ("kestrava-soak-" + std::to_string(settings.seed))
                                 : fs::path(settings.saveDir);
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    fs::create_directories(saveDir);

    // Every level open, so that a level the bot loses is followed by the next one on the list.
    std::vector<std::string> levels;
    for (const auto& level : kestrava::levelRooms())
        if (level.controller != "oLevelBoss4") levels.emplace_back(level.room);
    {
        engine::IniFileStorage save(saveDir);
        save.open("save.ini");
        save.write("default", "levelUnlocked", static_cast<double>(levels.size()));
        save.close();
    }

    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "kestrava-soak: %s\n", what.c_str());
        ++failures;
    };

    long long framesRun = 0;
    int maxLive = 0;
    std::size_t peakHeap = 0;
    std::string maxLiveRoom;
    std::vector<std::vector<LevelRun>> passes;
    {
        kestrava::GameData data;
        try {
            kestrava::loadGameData(data, folders);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kestrava-soak: %s\n", e.what());
            return 1;
        }
        engine::RecordingAudio audio;
        audio.loadLengths(folders.sounds() + "/index.json");
        engine::IniFileStorage storage(saveDir);
        engine::FixedDevice device(engine::OsKind::Desktop, 480, 720, true);
        engine::World world(data.sprites, data.paths, data.schedules, engine::Services{&audio, &storage, &device},
                            static_cast<std::uint64_t>(settings.seed));
        try {
            world.start(kestrava::installGame(world, folders, kestrava::LaunchOptions{levels.front()}));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kestrava-soak: %s\n", e.what());
            return 1;
        }

        const engine::KindId winBox = engine::kindOf<kestrava::oWinBox>();
        const engine::KindId loseBox = engine::kindOf<kestrava::oGameOverBox>();
        const engine::KindId pauseBox = engine::kindOf<kestrava::oPauseBox>();
        // How long a box stays up before the finger taps it, and how long the bot may fly a level that
        // does not end before the soak leaves it (the bot ends the longest level in some 13,200 frames).
        constexpr long long kLookAtTheBox = 90, kLongestLevel = 16000;

        Player player(world);
        std::size_t next = 0;  // the level on the list to play next
        std::string room;      // the room the world was in at the last frame
        LevelRun* current = nullptr;
        long long boxUp = 0, inMenu = 0;
        engine::DrawList list;
        while (framesRun < settings.frames) {
            const long long frame = world.frame() + 1;
            world.step(player.eventsFor(frame));
            list.clear();
            world.draw(list);
            ++framesRun;
            if (framesRun % 64 == 0) peakHeap = std::max(peakHeap, heapInUse());
            const int live = static_cast<int>(world.allInstances().size());
            if (live > maxLive) {
                maxLive = live;
                maxLiveRoom = world.roomName();
            }
            if (live > settings.maxInstances) {
                fail(world.roomName() + ": " + std::to_string(live) + " instances at frame " + std::to_string(frame));
                break;
            }

            if (world.roomName() != room) {
                if (current && settings.verbose)
                    std::printf("%s: %lld frames, %s, %d instances at its start\n", current->room.c_str(),
                                current->frames, current->won ? "won" : current->lost ? "lost" : "left unfinished",
                                current->startInstances);
                room = world.roomName();
                boxUp = inMenu = 0;
                current = nullptr;
                if (kestrava::levelRoom(room)) {
                    // A level begins: it is the one after the last one played.
                    const auto at = std::find(levels.begin(), levels.end(), room);
                    if (at == levels.end()) {
                        fail("the game went to " + room + ", which is not on the list of levels");
                        break;
                    }
                    const std::size_t index = static_cast<std::size_t>(at - levels.begin());
                    if (index == 0 && (passes.empty() || !passes.back().empty())) passes.emplace_back();
                    if (passes.empty()) passes.emplace_back();
                    passes.back().push_back({room, 0, live, heapInUse()});
                    current = &passes.back().back();
                    next = (index + 1) % levels.size();
                    player.fly();
                }
            }

            if (current) {
                ++current->frames;
                const bool won = world.exists(winBox), lost = world.exists(loseBox);
                if (won || lost) {
                    if (player.flying()) {
                        player.letGo();
                        current->won = won;
                        current->lost = lost;
                    }
                    // The finger taps the box's button once the box has risen: after a win the next
                    // level, after a loss the level list.
                    if (++boxUp >= kLookAtTheBox && (boxUp - kLookAtTheBox) % kLookAtTheBox == 0)
                        player.tap(won ? "oButtonNext" : "oButtonLevels");
                } else if (current->frames > kLongestLevel) {
                    // A level the bot cannot end (a fight it never wins nor loses) is left as a player
                    // leaves it: the pause button, then the pause box's level list.
                    if (player.flying()) {
                        player.letGo();
                        current->left = true;
                    }
                    const long long waited = current->frames - kLongestLevel;
                    if (waited % kLookAtTheBox == 0)
                        player.tap(world.exists(pauseBox) ? "oButtonLevels" : "oPause");
                    if (waited > 10 * kLookAtTheBox) {
                        fail(room + ": the level could not be left through the pause box");
                        break;
                    }
                }
            } else if (!passes.empty()) {
                // Out of the levels (the level list after a loss, the chapters after the last level):
                // the level to play next is opened as its button opens it.
                if (++inMenu == kLookAtTheBox) world.goTo(levels[next]);
                if (inMenu > 10 * kLookAtTheBox) {
                    fail("stuck in " + room);
                    break;
                }
            }
        }
    }

    // Every pass through the levels starts each level with the same instances, and the memory held at
    // a level's start settles: it may not keep growing pass after pass.
    std::map<std::string, int> firstStart;
    std::map<std::string, std::size_t> firstHeap;
    std::size_t worstGrowth = 0;
    std::string worstRoom;
    long long wins = 0, losses = 0, leftUnfinished = 0, levelsPlayed = 0;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        long long frames = 0;
        std::size_t heapMax = 0;
        for (const auto& run : passes[p]) {
            ++levelsPlayed;
            frames += run.frames;
            wins += run.won;
            losses += run.lost;
            leftUnfinished += run.left;
            heapMax = std::max(heapMax, run.startHeap);
            // The first pass sets the mark: every later one must start each level within it.
            if (p == 0) {
                firstStart[run.room] = run.startInstances;
                firstHeap[run.room] = run.startHeap;
            } else if (firstHeap.count(run.room)) {
                if (run.startInstances > firstStart[run.room])
                    fail(run.room + " started with " + std::to_string(run.startInstances) + " instances on pass " +
                         std::to_string(p + 1) + ", " + std::to_string(firstStart[run.room]) + " on the first");
                if (run.startHeap > firstHeap[run.room] && run.startHeap - firstHeap[run.room] > worstGrowth) {
                    worstGrowth = run.startHeap - firstHeap[run.room];
                    worstRoom = run.room;
                }
            }
        }
        std::printf("pass %zu: %zu levels, %lld frames, at most %.1f MB of heap at a level's start\n", p + 1,
                    passes[p].size(), frames, static_cast<double>(heapMax) / 1e6);
    }
    // A few hundred kilobytes may come and go with what a level leaves in its caches; a leak of an
    // instance's worth of memory per level would pass that within a few passes.
    constexpr std::size_t kHeapSlack = 4u << 20;
    if (worstGrowth > kHeapSlack)
        fail("the heap at " + worstRoom + "'s start grew by " + std::to_string(worstGrowth) + " bytes since the first pass");
    std::printf("soak: seed %lld, %lld frames, %lld levels played (%lld won, %lld lost, %lld left unfinished), at most %d instances (%s), "
                "heap at most %.1f MB, growth %.2f MB, peak memory %.1f MB%s\n",
                settings.seed, framesRun, levelsPlayed, wins, losses, leftUnfinished, maxLive, maxLiveRoom.c_str(),
                static_cast<double>(peakHeap) / 1e6, static_cast<double>(worstGrowth) / 1e6,
                static_cast<double>(peakResidentKb()) / 1024.0,
                failures ? ", FAILED" : "");
    fs::remove_all(saveDir, ec);
    return failures ? 1 : 0;
}
