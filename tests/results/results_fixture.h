// The real game in level 1-1 (real rooms, real data, recorded audio, a save folder of the test's
// own), with what the results tests keep doing: opening the boxes the way the level does, touching
// buttons where a player sees them, and reading what the save file holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/storage.h"
#include "player/ship.h"
#include "results/boxes.h"
#include "tests/game_fixture.h"

namespace resultstest {

struct ResultsFixture : gametest::GameFixture {
    // Level 1-1 after its first frames: the controller, the surface object and the ship are up.
    engine::World& level(int frames = 2, engine::OsKind os = engine::OsKind::Desktop) {
        enter("rLevel11", os);
        steps(frames);
        return *world;
    }

    kestrava::oPlayer* ship() { return world->first<kestrava::oPlayer>(); }
    engine::View& view() { return world->view(); }

    // The win box as the finish line opens it: far below the view, with its fireworks.
    kestrava::oWinBox& openWinBox() {
        const engine::View& v = view();
        auto& box = world->create<kestrava::oWinBox>(v.x - 50, v.y + 1728 + 17304);
        world->create<kestrava::oWinStarsGenerator>(v.x, v.y);
        return box;
    }
    // The game-over box as the level controller opens it.
    kestrava::oGameOverBox& openGameOverBox() {
        const engine::View& v = view();
        return world->create<kestrava::oGameOverBox>(v.x + v.w / 2 - 421, v.y + 1728 + 5304);
    }

    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world->step();
        }
        return done();
    }

    // ---- touches where the player sees things (a finger's event is the game fixture's `touch`) ------
    engine::Vec2 onScreen(const engine::Instance& i) { return view().roomToDisplay(i.x, i.y); }
    void press(const engine::Instance& i) { world->step({touch(engine::InputEvent::Type::Press, onScreen(i))}); }
    void release(const engine::Instance& i) { world->step({touch(engine::InputEvent::Type::Release, onScreen(i))}); }
    // A tap: pressed in one frame, let go in the next, where the object stands in each.
    void tap(const engine::Instance& i) {
        press(i);
        release(i);
    }

    // ---- the save file ----------------------------------------------------------------------
    [[nodiscard]] std::optional<double> saved(const std::string& key) const {
        engine::IniDocument doc;
        doc.parse(readSave());
        return doc.number("default", key);
    }

    // ---- what is drawn ----------------------------------------------------------------------
    engine::DrawList drawn() {
        engine::DrawList list;
        world->draw(list);
        return list;
    }
    // The text drawn at a place, or nothing.
    static std::optional<engine::DrawCommand> textAt(const engine::DrawList& list, double x, double y) {
        for (const auto& c : list.commands)
            if (c.type == engine::DrawCommand::Type::Text && c.x == x && c.y == y) return c;
        return std::nullopt;
    }
    // The name of the picture drawn at a place, or "".
    std::string pictureAt(const engine::DrawList& list, double x, double y) {
        for (const auto& c : list.commands)
            if (c.type == engine::DrawCommand::Type::Sprite && c.x == x && c.y == y && world->sprites().valid(c.sprite))
                return world->sprites().info(c.sprite).name;
        return "";
    }

    [[nodiscard]] bool playing(std::string_view sound) const { return audio.isPlaying(sound); }
};

}  // namespace resultstest
