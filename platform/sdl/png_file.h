// Pictures written as PNG files (screenshots), through libpng, which the atlas reads its pages with
// already: the image library's own writer would bring that library and its decoders into the game.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// Writes the surface as an 8-bit RGBA PNG; false, with `error` saying why, when it cannot.
bool savePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace sdl
