/*
 * Builds the level report as one Markdown table. It first walks the level rooms, counting enemies
 * by family from the room map and the level's schedule and working out how long each flight lasts.
 * Worker threads then start the game executable once per level and seed as a child process and
 * read back the state it dumps. Each result lands in a slot set aside beforehand, so the threads
 * share nothing but the job counter. Once they have joined, the won flights are averaged into
 * rows.
 */
#include "tools/levels/report.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/display.h"
#include "core/rooms.h"
#include "core/rules.h"

namespace kestrava::levelgen {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The families a player meets, in the report's columns.
enum Family { Ground, Turrets, Flyers, Snakes, Traps, kFamilies };
// Follows the order of Family: the counters are indexed by that enum and printed under these
// headings.
constexpr const char* kFamilyNames[kFamilies] = {"ground", "turrets", "flyers", "snakes", "traps"};

// Order matters here: oMon11Static and the oMonster names also begin with oMon, so they must be
// tested before the flyers. oMonster21 gives Ground, oMon112 gives Flyers. An oSnake name without
// Head falls through to -1, which callers leave uncounted.
int familyOf(const std::string& o) {
    if (o == "oMon11Static" || o.starts_with("oMonster")) return Ground;
    if (o.starts_with("oShooter")) return Turrets;
    if (o.starts_with("oSnake") && o.find("Head") != std::string::npos) return Snakes;
    if (o.starts_with("oMon")) return Flyers;
    if (o == "oSnowBall" || o == "oGearCutter" || o == "oSpikeSphere" || o == "oPipeL" || o == "oPipeR" ||
        o == "oStudsL" || o == "oShake")
        return Traps;
    return -1;
}

struct Run {
    bool won = false;
    double health = 0, candies = 0, score = 0;
};

// A file that cannot be opened makes the parse throw; fly() turns that into a lost flight, while
// in levelReport it ends the report.
json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// One flight of the bot through `room` with `seed`.
Run fly(const ReportOptions& o, const std::string& room, int seed, long long frames) {
    // Process id, room and seed together keep flights that run side by side out of each other's
    // saves and dumps.
    const fs::path dir = fs::temp_directory_path() /
                         ("kestrava-report-" + std::to_string(::getpid()) + "-" + room + "-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = o.exe + " --headless --autoplay --room " + room + " --seed " + std::to_string(seed) +
                            " --frames " + std::to_string(frames) + " --save-dir " + (dir / "save").string() +
                            " --dump " + (dir / "dump.json").string() + " >/dev/null 2>&1";
    Run r;
    // Blocks this worker until the game exits. The result is a wait status, hence the macros that
    // unpack it; a crash or a nonzero exit leaves the run as not won.
    const int status = std::system(cmd.c_str());
    try {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            const json d = readJson(dir / "dump.json");
            const json& g = d.at("globals");
            r.won = d.at("counts").value("oWinBox", 0) > 0;
            r.health = g.at("playerHealth").get<double>();
            r.candies = g.at("totalCandies").get<double>();
            // The score is keyed by the level number as text, so 3.0 has to become "3" first.
            const int level = static_cast<int>(g.at("currentLevel").get<double>());
            r.score = g.at("levelScore").at(std::to_string(level)).get<double>();
        }
    } catch (const std::exception&) {
        // A field missing late in the dump can throw after won is already set, so the whole run is
        // reset.
        r = {};
    }
    fs::remove_all(dir);
    return r;
}

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

std::string levelReport(const ReportOptions& o) {
    const fs::path root = o.sourceDir;
    const json schedules = readJson(root / "data/schedules.json").at("schedules");
    const StartHeights heights;

    struct Level {
        std::string room, name;
        long long frames = 0;
        int families[kFamilies] = {};
        std::vector<Run> runs;
    };
    std::vector<Level> levels;
    for (const auto& l : levelRooms()) {
        if (l.room == "rBoss4") continue;
        const std::string room(l.room);
        // An empty list means every room. Rows keep the order of levelRooms(), not that of the
        // arguments.
        if (!o.rooms.empty() && std::find(o.rooms.begin(), o.rooms.end(), room) == o.rooms.end()) continue;
        Level lv;
        lv.room = room;
        // rLevel23 is "2-3"; a boss room closes its chapter as level 5.
        lv.name = room.starts_with("rBoss") ? room.substr(5) + "-5" : room.substr(6, 1) + "-" + room.substr(7, 1);
        const json map = readJson(root / "data/rooms" / (room + ".tmj"));
        double finish = 0;
        for (const auto& layer : map.at("layers"))
            for (const auto& obj : layer.value("objects", json::array())) {
                const std::string kind = obj.value("type", "");
                if (kind == "oFinish") finish = obj.at("y").get<double>();
                if (const int f = familyOf(kind); f >= 0) ++lv.families[f];
            }
        // What the level's schedule releases counts with the flyers and snakes.
        const std::string schedule = "t" + room.substr(1);
        // The schedule's key swaps the room's first letter: rLevel12 looks up tLevel12.
        if (schedules.contains(schedule))
            for (const auto& moment : schedules.at(schedule))
                for (const auto& a : moment.at("actions")) {
                    const std::string verb = a.value("do", "");
                    // Each action adds one. A plain spawn counts as a flyer unless its object is a
                    // snake head, whatever family familyOf gives it.
                    if (verb == "spawnSnake") ++lv.families[Snakes];
                    else if (verb == "spawn" || verb == "spawnBeside") ++lv.families[familyOf(a.value("object", "")) == Snakes ? Snakes : Flyers];
                }
        // The view climbs 6 pixels a frame from its opening place until the finish line is in it.
        const double viewTop = heights.forPosition(l.position) - 864 - kBaseViewHeight / 2;
        // y shrinks as the view climbs, so 6000 pixels between the two make 1000 frames. Zero
        // marks a boss room, both for the flight length and in the table.
        lv.frames = l.boss ? 0 : std::llround((viewTop - finish) / 6);
        levels.push_back(std::move(lv));
    }

    // Every flight is one job; a few run side by side.
    struct Job {
        std::size_t level;
        int seed;
    };
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Sized before any thread starts, so the vector never reallocates while workers write to
        // it.
        levels[i].runs.resize(static_cast<std::size_t>(o.seeds));
        for (int s = 0; s < o.seeds; ++s) jobs.push_back({i, s + 1});
    }
    // The increment is atomic, so each job index goes to exactly one worker.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::max(1, o.jobs); ++w)
        workers.emplace_back([&] {
            for (std::size_t j; (j = next++) < jobs.size();) {
                Level& lv = levels[jobs[j].level];
                // Long enough for the level and the win box; a boss fight gets two and a half minutes.
                const long long frames = lv.frames > 0 ? lv.frames + 900 : 9000;
                // Seeds start at 1 and slots at 0. No other job has this level and seed, so the
                // write needs no lock.
                lv.runs[static_cast<std::size_t>(jobs[j].seed - 1)] = fly(o, lv.room, jobs[j].seed, frames);
            }
        });
    // The runs may be read only after this.
    for (auto& w : workers) w.join();

    std::ostringstream out;
    out << "| Level | Room | Frames |";
    for (const char* f : kFamilyNames) out << ' ' << f << " |";
    // One alignment cell per column: three here, one per family, then four results. A new column
    // needs its heading, its cell here and its value in the rows.
    out << " Wins | Health | Candies | Score |\n|---|---|---:|";
    for (int f = 0; f < kFamilies; ++f) out << "---:|";
    out << "---:|---:|---:|---:|\n";
    for (const auto& lv : levels) {
        int wins = 0;
        double health = 0, candies = 0, score = 0;
        // Lost flights add nothing, so the averages below divide by the wins, not by the seeds.
        for (const auto& r : lv.runs)
            if (r.won) ++wins, health += r.health, candies += r.candies, score += r.score;
        out << "| " << lv.name << " | `" << lv.room << "` | " << (lv.frames > 0 ? std::to_string(lv.frames) : "boss") << " |";
        for (int f : lv.families) out << ' ' << f << " |";
        out << ' ' << wins << "/" << lv.runs.size() << " |";
        // Without a win there is nothing to divide by, so dashes fill the three averages.
        if (wins > 0)
            out << ' ' << fixed(health / wins, 0) << " | " << fixed(candies / wins, 0) << " | " << fixed(score / wins, 0) << " |\n";
        else out << " – | – | – |\n";
    }
    out << "\nWins: the bot's wins out of " << o.seeds
        << " seeds (1 to " << o.seeds << ") with the default loadout; health, candies and score are the averages of the won "
           "flights at the finish. Frames: from the opening view until the finish line comes into view.\n";
    return out.str();
}

}  // namespace kestrava::levelgen
