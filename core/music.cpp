/*
 * Tells the music loops from other sounds by matching them against the menu loop and each level
 * room's music, and starts or stops them under the `music` switch in the game state.
 */
#include "core/music.h"

#include "core/globals.h"
#include "core/rooms.h"

namespace kestrava {

bool isMusic(engine::SoundRef sound) {
    if (sound == kMenuMusic) return true;
    for (const auto& level : levelRooms())
        if (level.music == sound) return true;
    return false;
}

void playMusic(engine::World& w, engine::SoundRef music) {
    if (w.state<Globals>().music == 0) return;
    w.audio().play(music, true);
}

void setMusic(engine::World& w, bool on, engine::SoundRef resume) {
    w.state<Globals>().music = on ? 1 : 0;
    auto& audio = w.audio();
    if (!on) {
        audio.stopSound(kMenuMusic);
        for (const auto& level : levelRooms()) audio.stopSound(level.music);
        return;
    }
    // A loop that already plays is left alone, so it isn't restarted.
    if (resume && !audio.isPlaying(resume)) audio.play(resume, true);
}

}  // namespace kestrava
