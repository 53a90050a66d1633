// The language selector of the menus: the language button, which steps through the nine languages,
// and the flag that shows the current one. The choice lasts until the game is closed; it is never
// saved, and every start of the game is in English.
#pragma once

#include "core/object.h"

namespace kestrava {

// The language index that `language` names: 0..8, or -1 when it holds no valid index (an edited
// save file), which the labels treat as English.
int languageIndex(double language);

// The language after `language` in the button's round: 0 .. 8, then back to 0 (a value that is no
// index counts as English, so the next is French).
int nextLanguage(double language);

// The language button. Drawn as its own picture with the label `ULanguage` 50 px to its left.
class oLanguage : public GameObject {
    KIND(oLanguage, GameObject)
public:
    static void declare(engine::Declare<oLanguage>& d);
    void onCreate() override;
    // Pressed look while the finger is on it; the language changes a few frames after the release
    // so the pressed look and the click are seen and heard first.
    void onPress() override;
    void onLeave() override;
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;

    static constexpr int kDelay = 3;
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
