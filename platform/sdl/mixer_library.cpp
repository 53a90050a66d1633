/*
 * Fills a table of mixer function pointers in one of two ways, chosen when building. With
 * KESTRAVA_LINKED_MIXER the addresses are those of the linked functions and opening cannot fail;
 * otherwise each one is looked up by name in a library loaded at run time.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL.h>

namespace sdl {

#if defined(_WIN32)
const char* const kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
const char* const kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
const char* const kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

#ifdef KESTRAVA_LINKED_MIXER
bool openMixer(const std::string&, Mixer& out, std::string&) {
#define KESTRAVA_MIXER_LINKED(name) out.name = &::Mix_##name;
    KESTRAVA_MIXER_FUNCTIONS(KESTRAVA_MIXER_LINKED)
#undef KESTRAVA_MIXER_LINKED
    return true;
}
#else
bool openMixer(const std::string& library, Mixer& out, std::string& why) {
    void* handle = SDL_LoadObject(library.c_str());
    if (!handle) {
        why = SDL_GetError();
        return false;
    }
    // Filled apart from `out`, so that a lookup failing half way leaves the caller's table as it
    // was.
    Mixer found;
// The two literals join, so PlayMusic is looked up as "Mix_PlayMusic".
#define KESTRAVA_MIXER_FIND(name)                                                                 \
    found.name = reinterpret_cast<decltype(found.name)>(SDL_LoadFunction(handle, "Mix_" #name)); \
    if (!found.name) {                                                                            \
        why = library + " has no Mix_" #name;                                                     \
        SDL_UnloadObject(handle);                                                                 \
        return false;                                                                             \
    }
    KESTRAVA_MIXER_FUNCTIONS(KESTRAVA_MIXER_FIND)
#undef KESTRAVA_MIXER_FIND
    out = found;
    return true;
}
#endif

}  // namespace sdl
