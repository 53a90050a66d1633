// The sound mixer's functions, taken from its library when the sound starts rather than linked into
// the game: the mixer brings some 26 libraries of its own (synthesisers and decoders), which a
// linked program loads, and sets up, before it can show anything. A build that links the mixer in
// (the browser page's) takes them as they are.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

// The mixer functions the game plays with, by their names less the "Mix_".
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
#define KESTRAVA_MIXER_VOLUME(X) X(MasterVolume)
#else
#define KESTRAVA_MIXER_VOLUME(X)
#endif
#define KESTRAVA_MIXER_FUNCTIONS(X)                                                                         \
    X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV) X(LoadMUS) X(FreeChunk) X(FreeMusic)          \
    X(PlayChannel) X(PlayMusic) X(HaltChannel) X(HaltMusic) X(FadeOutChannel) X(FadeOutMusic) X(Playing) \
    X(PlayingMusic) X(Volume) X(VolumeMusic) KESTRAVA_MIXER_VOLUME(X)

struct Mixer {
#define KESTRAVA_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    KESTRAVA_MIXER_FUNCTIONS(KESTRAVA_MIXER_MEMBER)
#undef KESTRAVA_MIXER_MEMBER
};

// The mixer's library as the game finds it on the machine.
extern const char* const kMixerLibrary;

// The mixer's functions from `library` into `out`; false, with `why` saying so, when the library is
// missing or lacks one of them. The library stays loaded for the rest of the program (the mixer's
// threads and the sounds it decoded belong to it).
bool openMixer(const std::string& library, Mixer& out, std::string& why);

}  // namespace sdl
