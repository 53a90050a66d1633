// The chapter select and the chapters' level lists. The chapter screen shows the five chapters as a
// column of large buttons, one page each, that the player swipes through; a tap on an open chapter
// opens its room, whose level buttons lead into the levels. What is open follows from
// `levelUnlocked` alone, the highest level index that may be started. Level 1-1 is entered through
// the short controls screen.
#pragma once

#include <span>
#include <string_view>

#include "core/object.h"

namespace kestrava {

struct Chapter {
    std::string_view button;   // oCh1 …
    engine::SpriteRef picture;  // shown on the button while the chapter is open
    std::string_view room;     // its level list, rChapter1 …
    int firstLevel, lastLevel;  // level indices 1..24
};

// The five chapters in order.
[[nodiscard]] std::span<const Chapter> chapters();
// The chapter (1..5) that a level index belongs to, and the level's place in it (1..5); 0 for an
// index that is no level.
[[nodiscard]] int chapterOf(int level);
[[nodiscard]] int placeInChapter(int level);
// The room a level button leads to: the level's room, or for level 1-1 the controls screen before it.
[[nodiscard]] std::string_view levelButtonRoom(int level);
// A chapter is open once the last level of the chapter before it has been won.
[[nodiscard]] bool chapterOpen(const Chapter& c, double levelUnlocked);

// Pages the column of chapter buttons: one page per chapter, 0 (chapter 1) to -4 (chapter 5).
class oChapterController : public GameObject {
    KIND(oChapterController, GameObject)
public:
    void onCreate() override;
    void onPressAnywhere() override;
    void onHoldAnywhere() override;
    void onReleaseAnywhere() override;
    void onStep() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    static constexpr double kSwipeMin = 100;    // swipe_min
    static constexpr double kHeight = 600;      // height: from one chapter button to the next
    static constexpr double kCorrection = 300;  // correction
    static constexpr int kLastPage = -4;

    int page = 0;
    double score_x = 0;
    double my = 0;

private:
    void turnPage(int step);
};

// A chapter's button; one class serves oCh1 … oCh5, each by its row of chapters().
class ChapterButton : public GameObject {
    KIND(ChapterButton, GameObject)
public:
    static void declare(engine::Declare<ChapterButton>& d);
    [[nodiscard]] bool focusable() const override { return true; }
    void onCreate() override;
    void onPress() override;
    void onLeave() override { pressed = 0; }
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // A touch that travelled this far with the column is a swipe, not a tap.
    static constexpr double kTapMoves = 30;
    static constexpr double kCaptionBelow = 170;

    [[nodiscard]] const Chapter* chapter() const { return chapter_; }
    int pressed = 0;
    double tempx = 0, tempy = 0;
    int locked = 0;

private:
    const Chapter* chapter_ = nullptr;
};

// A level button of a chapter room; the room gives each its level index (`level`).
class oLevelSelect : public GameObject {
    KIND(oLevelSelect, GameObject)
public:
    static void declare(engine::Declare<oLevelSelect>& d);
    [[nodiscard]] bool focusable() const override { return true; }
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void onCreate() override;
    void onRoomStart() override;
    void onPress() override;
    void onLeave() override { imageIndex = 0; }
    void onRelease() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;
    [[nodiscard]] bool touchOnWatchButton() const;

    static constexpr int kDelay = 2;
    static constexpr double kDepth = -10;  // over its lock mark

    int level = 0;
    std::string_view roomToGo;
    engine::SpriteId textToDraw = engine::kNoSprite;

private:
    bool pressedOnWatch_ = false;
    bool pressedByFinger_ = false;
};

// Where a level is still closed: the level button's locked look with a padlock. It stands under the
// level's button, so it shows only where the button has removed itself.
class oLevelLocked : public GameObject {
    KIND(oLevelLocked, GameObject)
public:
    static void declare(engine::Declare<oLevelLocked>& d);
    void onCreate() override;
    void onDraw(engine::Draw& d) override;

    static constexpr int kLockedFrame = 2;
};

// The controls screen before level 1-1: on to the level after three seconds, or at the first touch.
class oSelectController : public GameObject {
    KIND(oSelectController, GameObject)
public:
    void onCreate() override;
    void onTimer(int n) override;
    void onPressAnywhere() override;
    void onKeyPress(engine::Key key) override;

    static constexpr int kShowFor = 180;
};

void registerChapterKinds();

}  // namespace kestrava
