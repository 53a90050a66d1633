// Practice from the level list: the PRACTICE button opens the practice box, where the player picks
// an open level, a fire pattern (1..9) and whether the ship takes damage, and starts it. The box is
// a screen of its own over the list: while it is open the list's buttons rest, so neither a touch
// nor the focus ring reaches them, and the box's close button (or the back key) puts them back.
#pragma once

#include "core/run_mode.h"
#include "menus/buttons.h"

namespace kestrava {

// The list's way into practice, in its bottom-right corner.
class oPracticeButton : public BackButton {
    KIND(oPracticeButton, GameObject)
public:
    static void declare(engine::Declare<oPracticeButton>& d);

protected:
    void act() override;
    void drawOver(engine::Draw& d) override;
};

class oPracticeBox : public GameObject {
    KIND(oPracticeBox, GameObject)
public:
    static void declare(engine::Declare<oPracticeBox>& d);
    void onCreate() override;
    void onDestroy() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The box's own rows, from its centre.
    static constexpr double kTitleY = -350, kLevelCaptionY = -250, kLevelRowY = -170, kPatternCaptionY = -60,
                            kPatternRowY = 20, kDamageRowY = 150, kStartY = 300;
    static constexpr double kStepX = 200, kToggleX = -200, kCloseX = 330, kCloseY = -370;

    // Steps the level through the open ones and the pattern through 1..9, both round.
    void stepLevel(int by);
    void stepPattern(int by);
    void toggleDamage() { choice.noDamage = !choice.noDamage; }
    void start();
    void close() { destroy(); }

    PracticeChoice choice;
};

// One control of the box; `role` says which.
class oPracticeControl : public MenuButton {
    KIND(oPracticeControl, GameObject)
public:
    enum class Role { LevelDown, LevelUp, PatternDown, PatternUp, NoDamage, Start, Close };
    static void declare(engine::Declare<oPracticeControl>& d);
    void describe(nlohmann::json& out) const override;

    Role role = Role::Close;
    engine::Handle box;

protected:
    [[nodiscard]] int normalFrame() const override;
    [[nodiscard]] int pressedFrame() const override { return normalFrame() + 1; }
    [[nodiscard]] bool answersBackKey() const override { return role == Role::Close; }
    void act() override;
    void drawOver(engine::Draw& d) override;
};

void registerPracticeKinds();

}  // namespace kestrava
