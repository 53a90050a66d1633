// The buttons of the menu screens. They all behave alike: the pressed look while the finger is on
// them, the normal look when it slides off, and on the release the click and, a few frames later
// (timer 0), the button's action, so the pressed look and the click are seen and heard before the
// screen changes. Where a button answers the phone's back key, the key runs its action at once.
#pragma once

#include <string_view>

#include "core/object.h"

namespace kestrava {

class MenuButton : public GameObject {
public:
    [[nodiscard]] bool focusable() const override { return true; }
    enum Timer : int { kAction = 0, kGuard = 1 };

    void onCreate() override;
    void onPress() override { imageIndex = pressedFrame(); }
    void onLeave() override { imageIndex = normalFrame(); }
    void onRelease() override;
    void onTimer(int n) override;
    void onBackKey() override;
    void onDraw(engine::Draw& d) override;

    // True from the release until the action has run.
    [[nodiscard]] bool pending() const { return timer[kAction] > 0; }

protected:
    [[nodiscard]] virtual int normalFrame() const { return 0; }
    [[nodiscard]] virtual int pressedFrame() const { return 1; }
    // Frames from the release to the action.
    [[nodiscard]] virtual int delay() const { return 3; }
    // Whether the phone's back key runs this button's action.
    [[nodiscard]] virtual bool answersBackKey() const { return false; }
    virtual void act() = 0;
    // What the button draws over its own picture: its label or icon.
    virtual void drawOver(engine::Draw&) {}

    // Draws a label picture (the number a `U*` global holds) or a named picture at (px, py).
    void drawLabel(engine::Draw& d, double picture, double px, double py) const;
    void drawPicture(engine::Draw& d, engine::SpriteRef picture, double px, double py) const;
};

// The back buttons keep to the screen's bottom corner: on a display taller than 2:3 they move down
// with the view's bottom edge, as far from it as the room places them from the 2:3 view's.
class BackButton : public MenuButton {
public:
    void onCreate() override;
};

// Leaves for the chapter select with full health and the normal scroll.
class oStart : public MenuButton {
    KIND(oStart, GameObject)
public:
    static void declare(engine::Declare<oStart>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// To the character select (the shop).
class oStore : public MenuButton {
    KIND(oStore, GameObject)
public:
    static void declare(engine::Declare<oStore>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// From the main menu to the settings.
class oSettings : public MenuButton {
    KIND(oSettings, GameObject)
public:
    static void declare(engine::Declare<oSettings>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// Back to the main menu from the screens it leads to. A release in the button's first two frames is
// the end of the touch that opened the screen, and is ignored.
class oButtonBack : public BackButton {
    KIND(oButtonBack, GameObject)
public:
    static void declare(engine::Declare<oButtonBack>& d);
    void onCreate() override;
    void onRelease() override;

    static constexpr int kGuardFrames = 2;

protected:
    [[nodiscard]] bool answersBackKey() const override { return true; }
    void act() override;
};

// From help and credits back to the settings.
class oButtonSettings : public BackButton {
    KIND(oButtonSettings, GameObject)
public:
    static void declare(engine::Declare<oButtonSettings>& d);

protected:
    [[nodiscard]] bool answersBackKey() const override { return true; }
    void act() override;
};

// The help and credits buttons of the settings keep their pressed look in frame 0.
class PageButton : public MenuButton {
public:
    void onCreate() override;

protected:
    [[nodiscard]] int normalFrame() const override { return 1; }
    [[nodiscard]] int pressedFrame() const override { return 0; }
    [[nodiscard]] int delay() const override { return 5; }
};

class oHelp : public PageButton {
    KIND(oHelp, GameObject)
public:
    static void declare(engine::Declare<oHelp>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

class oCredits : public PageButton {
    KIND(oCredits, GameObject)
public:
    static void declare(engine::Declare<oCredits>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// All sound on or off, music included, through the master gain; the choice holds until the game is
// closed.
class oSound : public MenuButton {
    KIND(oSound, GameObject)
public:
    static void declare(engine::Declare<oSound>& d);
    void onCreate() override;

protected:
    [[nodiscard]] int normalFrame() const override { return 1; }
    [[nodiscard]] int pressedFrame() const override { return 0; }
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// The music on or off while the sound effects play on. Like the sound switch, the choice holds until
// the game is closed (`music`), so the menus and every level keep it.
class oMusic : public MenuButton {
    KIND(oMusic, GameObject)
public:
    static void declare(engine::Declare<oMusic>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// For players sensitive to them: the storms' sky flashes off and the screen shake holding the view
// still. Unlike the sound switch, the choice is kept between runs in the settings (`reduceFlashes`).
class oReduceFlashes : public MenuButton {
    KIND(oReduceFlashes, GameObject)
public:
    static void declare(engine::Declare<oReduceFlashes>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// The heart of the main menu: to the social screen at the press itself. The back key on the main
// menu closes the game.
class oLike : public GameObject {
    KIND(oLike, GameObject)
public:
    static void declare(engine::Declare<oLike>& d);
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override { imageSpeed = 0; }
    void onPress() override;
    void onBackKey() override;
};

// The chapter rooms' ways back to the chapter select: oButtonBack2 is the button on the screen,
// oButtonLvlToChap answers the back key.
class oButtonBack2 : public BackButton {
    KIND(oButtonBack2, GameObject)
public:
    static void declare(engine::Declare<oButtonBack2>& d);

protected:
    void act() override;
};

class oButtonLvlToChap : public MenuButton {
    KIND(oButtonLvlToChap, GameObject)
public:
    void onCreate() override;

protected:
    [[nodiscard]] bool answersBackKey() const override { return true; }
    void act() override;
};

// Whether the phone the game runs on has the back key that the menu buttons answer.
[[nodiscard]] bool hasBackKey(engine::World& w);

}  // namespace kestrava
