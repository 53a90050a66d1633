// The rule values that several parts of the game share, each written once: the size of the rooms and
// of the logical screen, the levels and their index, the ship's health and the ship's margins.
#pragma once

#include <algorithm>
#include <string_view>

namespace kestrava {

// The game's name, as the reminder, the feed dialog and the cross-promotion service give it.
inline constexpr std::string_view kAppName = "Kestrava";

// ---- rooms and the view -------------------------------------------------------------------------
// Every room is 1152 wide; a screen that is not a level is 1728 high, and much of the game measures
// "a screen below the view" with that height too.
inline constexpr double kRoomWidth = 1152;
inline constexpr double kMenuRoomHeight = 1728;
// The logical screen: the view on a 2:3 display, whatever the display fitting makes of it later.
inline constexpr double kBaseViewWidth = 960;
inline constexpr double kBaseViewHeight = 1440;

// ---- levels -------------------------------------------------------------------------------------
// Five chapters hold 24 levels, numbered 1..24 in play order; `levelScore` and `bestScore` and the
// save file's best-score keys are indexed by that number.
inline constexpr int kLevelCount = 24;

[[nodiscard]] constexpr bool isLevelIndex(double level) { return level >= 1 && level <= kLevelCount; }
// `currentLevel` as an index into the per-level arrays; 0 (the unused slot) outside a level.
[[nodiscard]] constexpr int levelIndexOf(double currentLevel) {
    return isLevelIndex(currentLevel) ? static_cast<int>(currentLevel) : 0;
}

// Depths of the results' layers: the darkening over the level, the fireworks over the darkening,
// the boxes over both, and their buttons (the share buttons among them) and faces on top.
inline constexpr double kDarkenDepth = -1;
inline constexpr double kFireworksDepth = -1.5;
inline constexpr double kBoxDepth = -2;
inline constexpr double kBoxButtonDepth = -3;

// ---- the end of a level ------------------------------------------------------------------------
// The win box is made this far from the view's left edge and below its top, and rises from there.
inline constexpr double kWinBoxLeft = -50, kWinBoxBelowTop = kMenuRoomHeight + 17304;

// ---- the ship's health --------------------------------------------------------------------------
// `playerHealth` stays within 0..100: every change of it is followed by this clamp.
inline constexpr double kHealthMin = 0, kHealthMax = 100;
[[nodiscard]] constexpr double clampHealth(double health) { return std::clamp(health, kHealthMin, kHealthMax); }

// ---- the ship's fire patterns ------------------------------------------------------------------
// The ship fires one of nine patterns; each comes with the `playerBulStrength` that its pickup gives
// (pattern 1, the basic one, is also what every ship starts with).
inline constexpr int kFirePatternCount = 9;
inline constexpr double kPatternStrength[kFirePatternCount] = {1, 1.5, 1.5, 1.75, 2, 2.25, 2.25, 2.5, 2.75};
// The strength of pattern 1..9; a number out of range is pattern 1's.
[[nodiscard]] constexpr double patternStrength(int pattern) {
    return kPatternStrength[pattern >= 1 && pattern <= kFirePatternCount ? pattern - 1 : 0];
}
// Where pattern 3's pair starts sweeping from (`bullet3Angle`) when the ship takes it up.
inline constexpr double kPairSweepStart = 75;

// ---- the ship's reach ---------------------------------------------------------------------------
// The ship keeps this far from the room's sides and from the view's top and bottom edges.
inline constexpr double kShipSideMargin = 125, kShipEdgeMargin = 105;
// The ship's flame stands this far below the ship.
inline constexpr double kFlameBelow = 146;

}  // namespace kestrava
