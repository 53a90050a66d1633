// The numbers of the result boxes and the pause box stay in their rows: every number's digits, as
// the baked font sets them, lie inside the box picture's dark panel and clear of the panel's row
// lines, with the panel on screen, on every display shape that the view is fitted to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "results/pause.h"
#include "tests/results/results_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::DrawCommand;
using engine::OsKind;

// What a digit may come nearest to a line or the panel's edge: a pixel at 480 x 720.
constexpr double kClearance = 2;

struct Box {
    double left, top, right, bottom;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The box picture's panel and row lines, read from its art: the panel is the dark rounded rectangle,
// the rows' lines the lighter strokes across it. Both are given by their inner edges.
struct Panel {
    Box inside{};
    std::vector<Box> lines;  // each line's band, stroke included
};

Panel panelOf(const std::string& picture) {
    const std::string svg = slurp(fs::path(KESTRAVA_SOURCE_DIR) / "assets" / "art" / "ui" / (picture + ".svg"));
    EXPECT_FALSE(svg.empty()) << picture;
    Panel p;
    std::smatch m;
    // The panel's outline: its corners are the ends of the path's M, H, V and A steps.
    if (!std::regex_search(svg, m, std::regex(R"rx(<path d="([^"]+)" fill="#28305f" stroke="#1d1b33" stroke-width="(\d+)")rx"))) {
        ADD_FAILURE() << picture << " has no panel";
        return p;
    }
    Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::lowest()};
    const auto take = [&](double x, double y) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    };
    double penX = 0, penY = 0;
    std::istringstream path(std::regex_replace(m[1].str(), std::regex(","), " "));
    for (char step = 0; path >> step;) {
        double a = 0, b2 = 0, skip = 0;
        switch (step) {
            case 'M': path >> penX >> penY; break;
            case 'H': path >> penX; break;
            case 'V': path >> penY; break;
            case 'A': path >> a >> b2 >> skip >> skip >> skip >> penX >> penY; break;
            default: continue;
        }
        take(penX, penY);
    }
    const double halfStroke = std::stod(m[2].str()) / 2;
    p.inside = {b.left + halfStroke, b.top + halfStroke, b.right - halfStroke, b.bottom - halfStroke};
    const std::regex line(R"rx(<path d="M([\d.]+),([\d.]+) H([\d.]+)" stroke="#3a4482" stroke-width="([\d.]+)")rx");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
        const double y = std::stod((*it)[2].str()), half = std::stod((*it)[4].str()) / 2;
        p.lines.push_back({std::stod((*it)[1].str()), y - half, std::stod((*it)[3].str()), y + half});
    }
    EXPECT_FALSE(p.lines.empty()) << picture << " has no row lines";
    return p;
}

// Where a text's digits stand, as the baked font sets them: from the pen's start to its end across,
// the digits' own height down from the text's top.
Box digitsOf(const DrawCommand& text) {
    static const nlohmann::json fonts = [] {
        std::ifstream in(fs::path(KESTRAVA_BINARY_DIR) / "assets" / "text" / "fonts" / "fonts.json");
        EXPECT_TRUE(in) << "no baked fonts";
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }();
    const auto& f = fonts.at(text.font);
    const std::string glyphs = f.at("glyphs");
    double width = 0;
    for (const char c : text.text) width += f.at("advance").at(glyphs.find(c)).get<double>();
    const double top = text.y + f.at("digitTop").get<double>() * text.yscale;
    return {text.x, top, text.x + width * text.xscale, top + f.at("digitHeight").get<double>() * text.yscale};
}

struct Display {
    const char* name;
    OsKind os;
    int w, h;
};
constexpr Display kDisplays[] = {
    {"desktop 480 x 720", OsKind::Desktop, 480, 720},
    {"phone 1080 x 2400", OsKind::Android, 1080, 2400},
    {"tablet 768 x 1024", OsKind::Ios, 768, 1024},
};

enum class Opened { Win, BossWin, GameOver, Pause };
struct Case {
    const char* name;
    Opened box;
};
constexpr Case kBoxes[] = {
    {"win box", Opened::Win},
    {"win box of a boss level", Opened::BossWin},
    {"game-over box", Opened::GameOver},
    {"pause box", Opened::Pause},
};

struct NumbersFit : resultstest::ResultsFixture, ::testing::WithParamInterface<std::tuple<Display, Case>> {
    // The box of the case, opened the way the game opens it, at rest with its numbers drawn: the
    // widest numbers a run gives (a five-figure score, three figures of candies).
    const engine::Instance& open(Opened which) {
        const Display& d = std::get<0>(GetParam());
        enter(which == Opened::BossWin ? "rBoss1" : "rLevel11", d.os, d.w, d.h);
        steps(which == Opened::Pause ? 200 : 2);
        g().viewMovement = 0;
        g().levelScore[static_cast<std::size_t>(kestrava::levelIndexOf(g().currentLevel))] = 99000;
        g().bestScore[static_cast<std::size_t>(kestrava::levelIndexOf(g().currentLevel))] = 99999;
        g().tempCandies = 999;
        switch (which) {
            case Opened::Win:
            case Opened::BossWin: {
                auto& box = openWinBox();
                EXPECT_TRUE(stepUntil([&] { return box.created == 1; }, 400));
                steps(70);  // the count-up has reached five figures
                return box;
            }
            case Opened::GameOver: {
                auto& box = openGameOverBox();
                EXPECT_TRUE(stepUntil([&] { return box.created == 1; }, 400));
                steps(70);
                return box;
            }
            case Opened::Pause: {
                tap(*world->first<kestrava::oPause>());
                steps(15);
                const auto* box = world->first<kestrava::oPauseBox>();
                EXPECT_NE(box, nullptr);
                return *box;
            }
        }
        return *world->first<kestrava::oPauseBox>();
    }
};

TEST_P(NumbersFit, EveryNumbersDigitsLieInsideThePanelAndBetweenItsRowLines) {
    const auto& [display, c] = GetParam();
    const engine::Instance& box = open(c.box);
    const engine::DrawList list = drawn();
    const std::string picture = world->sprites().info(box.sprite).name;
    const Panel panel = panelOf(picture);
    const Box in{box.x + panel.inside.left, box.y + panel.inside.top, box.x + panel.inside.right,
                 box.y + panel.inside.bottom};

    // The panel is on the display, wholly.
    const engine::View& v = view();
    EXPECT_GE(in.left, v.x);
    EXPECT_LE(in.right, v.x + v.w);
    EXPECT_GE(in.top, v.y);
    EXPECT_LE(in.bottom, v.y + v.h);

    int numbers = 0;
    for (const DrawCommand& t : list.commands) {
        if (t.type != DrawCommand::Type::Text || t.owner != box.serial()) continue;
        ++numbers;
        const Box digits = digitsOf(t);
        SCOPED_TRACE(t.text + " at " + std::to_string(t.y - box.y) + " below the box's top");
        EXPECT_GE(digits.left, in.left + kClearance);
        EXPECT_LE(digits.right, in.right - kClearance);
        // Its row: from the nearest line (or the panel's edge) above its middle to the nearest below.
        double rowTop = in.top, rowBottom = in.bottom;
        const double middle = (digits.top + digits.bottom) / 2;
        for (const Box& l : panel.lines) {
            if (box.y + l.bottom <= middle) rowTop = std::max(rowTop, box.y + l.bottom);
            if (box.y + l.top >= middle) rowBottom = std::min(rowBottom, box.y + l.top);
        }
        EXPECT_GE(digits.top, rowTop + kClearance);
        EXPECT_LE(digits.bottom, rowBottom - kClearance);
    }
    EXPECT_GE(numbers, 2) << "the box draws its numbers";
}

INSTANTIATE_TEST_SUITE_P(BoxesAndDisplays, NumbersFit, ::testing::Combine(::testing::ValuesIn(kDisplays), ::testing::ValuesIn(kBoxes)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<1>(info.param).name) + " on a " +
                                                std::get<0>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
