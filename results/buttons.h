// The buttons of the result boxes and the pause box. Each hides while the finger is on it, its box
// showing its pressed look in its place; it clicks on release and acts a few frames later through its
// timer 0, so that the press and the click are seen and heard before the screen changes.
#pragma once

#include <initializer_list>

#include "core/object.h"

namespace kestrava {

class BoxButton : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    enum Timer : int { kAction = 0 };
    enum Frame : int { kNormal = 0, kPressed = 1 };

    void onCreate() override;
    // The press hides the button and the box it sits on shows its pressed look in its place
    // (drawPressed); a release on it or the finger leaving it shows it again.
    void onPress() override { visible = false; }
    void onLeave() override { visible = true; }
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override { drawSelf(d); }

    // True from the release until the action has run.
    [[nodiscard]] bool pending() const { return timer[kAction] > 0; }

protected:
    // Frames from the release to the action.
    [[nodiscard]] virtual int delay() const = 0;
    // What the release does besides the click.
    virtual void released() {}
    virtual void act() = 0;
};

// Back to the chapter select, to the menu's music.
class oButtonLevels : public BoxButton {
    KIND(oButtonLevels, GameObject)
public:
    static void declare(engine::Declare<oButtonLevels>& d);

protected:
    [[nodiscard]] int delay() const override { return 1; }
    void released() override;
    void act() override;
};

// The level again from its start, with full health.
class oButtonRestart : public BoxButton {
    KIND(oButtonRestart, GameObject)
public:
    static void declare(engine::Declare<oButtonRestart>& d);

protected:
    [[nodiscard]] int delay() const override { return 10; }
    void act() override;
};

// On to the next level of the room order; after the last level, back to the chapter select.
class oButtonNext : public BoxButton {
    KIND(oButtonNext, GameObject)
public:
    static void declare(engine::Declare<oButtonNext>& d);

protected:
    [[nodiscard]] int delay() const override { return 10; }
    void act() override;
};

// The two buttons of the pause box that take the level up again where it stood.
class ResumeButton : public BoxButton {
protected:
    [[nodiscard]] int delay() const override { return 10; }
    void act() override;
};

class oButtonPlay : public ResumeButton {
    KIND(oButtonPlay, GameObject)
public:
    static void declare(engine::Declare<oButtonPlay>& d);
};

class oButtonClose : public ResumeButton {
    KIND(oButtonClose, GameObject)
public:
    static void declare(engine::Declare<oButtonClose>& d);
};

// Draws the pressed look of each of the given buttons that a finger is holding down (hidden).
void drawPressed(engine::Draw& d, const engine::World& w, std::initializer_list<engine::Handle> buttons);

// Where the next button leads from a room: the next room of the room order when that is a level
// a player can reach, the credits after the last level, else the chapter select.
[[nodiscard]] std::string roomAfterWin(const engine::World& w);

}  // namespace kestrava
