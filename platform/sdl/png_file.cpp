/*
 * Brings a surface to 32-bit ARGB, through a temporary copy if its format differs, and has libpng
 * write those pixels in one call.
 */
#include "platform/sdl/png_file.h"

#include <png.h>

namespace sdl {

bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    // An ARGB word is B, G, R, A in memory on a little-endian machine.
    constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
    constexpr png_uint_32 kLayout = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    SDL_Surface* argb = surface->format->format == kFormat ? surface : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(argb->w);
    png.height = static_cast<png_uint_32>(argb->h);
    png.format = kLayout;
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    // libpng counts the row stride in components, one byte each here, so SDL's pitch in bytes fits
    // as it is.
    const bool ok = png_image_write_to_file(&png, file.c_str(), 0, argb->pixels, argb->pitch, nullptr) != 0;
    if (locked) SDL_UnlockSurface(argb);
    if (!ok) error = png.message;
    png_image_free(&png);
    // Only the converted copy is freed; the caller keeps its own surface.
    if (argb != surface) SDL_FreeSurface(argb);
    return ok;
}

}  // namespace sdl
