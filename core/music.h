// The music of the menus and the levels, which the player may switch off in the settings while the
// sound effects play on. Every music loop of the game starts here.
#pragma once

#include <string_view>

#include "core/assets.h"
#include "engine/world.h"

namespace kestrava {

// The menus' music, which runs on across the menu screens.
inline constexpr engine::SoundRef kMenuMusic = sndUIBg;

// Whether a sound is one of the game's music loops (the menus' or a level's).
[[nodiscard]] bool isMusic(engine::SoundRef sound);

// Starts a music loop, unless the player has switched the music off.
void playMusic(engine::World& w, engine::SoundRef music);

// Switches the music on or off for the rest of the run. Off stops every music loop that plays; on
// starts `resume` (the music of the screen the player is on) unless it already plays.
void setMusic(engine::World& w, bool on, engine::SoundRef resume);

}  // namespace kestrava
