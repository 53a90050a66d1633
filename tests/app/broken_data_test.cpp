// The game refuses to start when a room, a path or a schedule is broken, telling the file, the
// object and what is wrong, however its data is read at start-up (the rooms are read beside the
// rest and checked in their order afterwards): the game's own data with one file broken, played
// through the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Breakage {
    const char* name;
    // The files broken (under data/), and what each then holds, made from what it holds.
    std::vector<std::pair<std::string, std::function<std::string(json)>>> edits;
    std::string told;  // what the message says after the file's name
    const char* file;  // the file named
};

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

std::string garbled(const json&) { return "{ not json"; }

class BrokenData : public ::testing::TestWithParam<Breakage> {
protected:
    fs::path dir = fs::temp_directory_path() / ("kestrava-broken-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::path root = dir / "root";

    void SetUp() override {
        const fs::path game = KESTRAVA_SOURCE_DIR;
        fs::remove_all(dir);
        fs::create_directories(root / "data/rooms");
        fs::create_directory_symlink(game / "assets", root / "assets");
        for (const auto& folder : {fs::path("data"), fs::path("data/rooms")})
            for (const auto& e : fs::directory_iterator(game / folder))
                if (e.is_regular_file()) fs::create_symlink(e.path(), root / folder / e.path().filename());
        for (const auto& [file, edit] : GetParam().edits) {
            const fs::path target = root / "data" / file;
            const std::string text = edit(readJson(game / "data" / file));
            fs::remove(target);
            std::ofstream(target) << text;
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    std::pair<int, std::string> run(const std::string& room) {
        const auto err = dir / "stderr.txt";
        const std::string cmd = "KESTRAVA_ROOT=" + root.string() + " " + KESTRAVA_HEADLESS_EXE + " --headless --frames 1 --room " +
                                room + " --save-dir " + (dir / "save").string() + " >/dev/null 2>" + err.string();
        const int raw = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }
};

TEST_P(BrokenData, StopsTheGameBeforeItRunsNamingTheFileTheObjectAndTheFault) {
    // Whatever room the run asks for: every room of the order is checked before any runs.
    for (const char* room : {"rLevel11", "rMenu"}) {
        const auto [status, err] = run(room);
        EXPECT_EQ(status, 1) << room;
        const std::string expected = "kestrava: " + (root / "data" / GetParam().file).string() + ": " + GetParam().told + "\n";
        EXPECT_EQ(err.substr(0, expected.size()), expected) << room;
    }
}

json& firstObject(json& room) {
    for (auto& layer : room["layers"])
        if (layer.contains("objects") && !layer["objects"].empty()) return layer["objects"][0];
    throw std::runtime_error("a room without objects");
}

void setBackground(json& room, const std::string& picture) {
    for (auto& p : room["properties"])
        if (p["name"] == "background0") p["value"] = picture;
}

INSTANTIATE_TEST_SUITE_P(
    TheGamesData, BrokenData,
    ::testing::Values(
        Breakage{"UnknownObject",
                 {{"rooms/rLevel23.tmj", [](json r) {
                       firstObject(r)["type"] = "oNoSuchThing";
                       return r.dump(1);
                   }}},
                 "object #1 (oNoSuchThing): no such object",
                 "rooms/rLevel23.tmj"},
        Breakage{"AValueTheObjectHasNot",
                 {{"rooms/rLevel23.tmj",
                   [](json r) {
                       firstObject(r)["properties"] = json::parse(R"([{"name":"noSuchValue","type":"int","value":1}])");
                       return r.dump(1);
                   }}},
                 "object #1 (oLevel23): has no value \"noSuchValue\"",
                 "rooms/rLevel23.tmj"},
        Breakage{"UnknownPicture",
                 {{"rooms/rLevel23.tmj", [](json r) {
                       setBackground(r, "bNoSuchPicture");
                       return r.dump(1);
                   }}},
                 "background 0 names an unknown picture \"bNoSuchPicture\"",
                 "rooms/rLevel23.tmj"},
        Breakage{"NotJson", {{"rooms/rLevel23.tmj", garbled}}, "not valid JSON: line 1, column 3: expected a key in quotes (found 'n')",
                 "rooms/rLevel23.tmj"},
        // Two broken rooms: the one first in the room order is told, whichever was read first.
        Breakage{"TheFirstInTheOrder",
                 {{"rooms/rLevel54.tmj", garbled},
                  {"rooms/rLevel13.tmj", [](json r) {
                       firstObject(r)["type"] = "oNoSuchThing";
                       return r.dump(1);
                   }}},
                 "object #1 (oNoSuchThing): no such object",
                 "rooms/rLevel13.tmj"},
        Breakage{"APathOfOnePoint",
                 {{"paths.json", [](json p) {
                       p["paths"]["5"]["points"] = json::parse("[[0, 0]]");
                       return p.dump(1);
                   }}},
                 "path \"5\": needs at least two points",
                 "paths.json"},
        // A broken path is told before the schedules that name it, and before any room.
        Breakage{"APathBeforeTheRest",
                 {{"paths.json", [](json p) {
                       p["paths"]["0"]["points"] = 3;
                       return p.dump(1);
                   }},
                  {"schedules.json", [](json s) {
                       s["schedules"]["tBoss1"][0]["actions"][0]["do"] = "noSuchVerb";
                       return s.dump(1);
                   }},
                  {"rooms/rLevel11.tmj", garbled}},
                 "path \"0\": \"points\" is not a list",
                 "paths.json"},
        Breakage{"AScheduleVerb",
                 {{"schedules.json", [](json s) {
                       s["schedules"]["tBoss1"][0]["actions"][0]["do"] = "noSuchVerb";
                       return s.dump(1);
                   }}},
                 "schedule \"tBoss1\": moment #1 (frame 0): no such verb \"noSuchVerb\"",
                 "schedules.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
