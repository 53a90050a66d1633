// The language selector of the menus: the language button, which steps through the nine languages,
// and the flag that shows the current one. The choice lasts until the game is closed; it is never
// saved, and every start of the game is in English.
#pragma once

#include "menus/buttons.h"

namespace kestrava {

// The language index that `language` names: 0..8, or -1 when it holds no valid index (an edited
// save file), which the labels treat as English.
int languageIndex(double language);

// The language after `language` in the button's round: one up, and back to 0 past 8. A value
// outside 0..8 (an edited save file) steps the same way: 12 goes to 0, -3 to -2, which shows
// English like every value that names no language.
double nextLanguage(double language);

// The language button. Drawn as its own picture with the label `ULanguage` 50 px to its left.
// Like every menu button, the language changes a few frames after the release.
class oLanguage : public MenuButton {
    KIND(oLanguage, GameObject)
public:
    static void declare(engine::Declare<oLanguage>& d);

    static constexpr int kDelay = 3;

protected:
    [[nodiscard]] int delay() const override { return kDelay; }
    void act() override;
    void drawOver(engine::Draw& d) override;
};

// The flag of the current language: one frame per language, not animated, drawn at 0.9 of its size.
class oFlags : public GameObject {
    KIND(oFlags, GameObject)
public:
    static void declare(engine::Declare<oFlags>& d);
    void onCreate() override;
    void onDraw(engine::Draw& d) override;
};

// Registers the menu screens (the game's assembly calls it before any room loads).
void registerMenuKinds();

}  // namespace kestrava
