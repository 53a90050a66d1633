/*
 * Decodes a PNG with libpng and hands its rows to the caller's callbacks as RGBA bands. Errors
 * inside libpng jump back into readPngBands, which reports the stored message, while PngFile
 * releases the handles on every return.
 */
#include "atlas/png_bands.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace art {

namespace {

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message;
    ~PngFile() {
        // The info pointer is still null when its creation failed, so it is passed only if it
        // exists.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

void onError(png_structp png, png_const_charp message) {
    // The error pointer is the PngFile given at creation. The message is copied before the jump,
    // and the function must not return, because libpng does not expect to continue.
    static_cast<PngFile*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

}  // namespace

bool readPngBands(const std::string& file, int bandRows, const PngBandReader& reader, std::string& error) {
    PngFile f;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    f.file = std::fopen(file.c_str(), "rb");
    if (!f.file) {
        error = file + ": cannot be opened";
        return false;
    }
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &f, onError, onWarning);
    if (f.png) f.info = png_create_info_struct(f.png);
    if (!f.png || !f.info) {
        error = file + ": cannot be read: out of memory";
        return false;
    }
    // libpng returns here on a broken file. Everything with a destructor lives above this line.
    if (setjmp(png_jmpbuf(f.png))) {
        error = file + ": cannot be read: " + f.message;
        return false;
    }
    png_init_io(f.png, f.file);
    png_read_info(f.png, f.info);
    const int width = static_cast<int>(png_get_image_width(f.png, f.info));
    const int height = static_cast<int>(png_get_image_height(f.png, f.info));
    // Whatever the file holds, the rows come as 8-bit RGBA.
    const int type = png_get_color_type(f.png, f.info);
    // Expansion turns palettes into RGB, widens small grey samples to 8 bits and turns a
    // transparency chunk into alpha.
    png_set_expand(f.png);
    png_set_strip_16(f.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(f.png);
    if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(f.png, 0xFF, PNG_FILLER_AFTER);
    const bool interlaced = png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE;
    png_set_interlace_handling(f.png);
    // Makes the conversions above take effect, so it must follow them and precede the first row
    // read.
    png_read_update_info(f.png, f.info);

    if (!reader.begin(width, height)) {
        error = file + ": reading stopped";
        return false;
    }
    // Interlaced passes revisit rows all over the picture, so the buffer must then hold every row.
    const int band = interlaced ? height : std::clamp(bandRows, 1, std::max(1, height));
    pixels.resize(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(band));
    rows.resize(static_cast<std::size_t>(band));
    // The row pointers stay fixed, so each band overwrites the previous one.
    for (int i = 0; i < band; ++i) rows[static_cast<std::size_t>(i)] = pixels.data() + static_cast<std::size_t>(i) * width * 4;
    if (interlaced) {
        png_read_image(f.png, rows.data());
        if (!reader.band(0, height, pixels.data())) {
            error = file + ": reading stopped";
            return false;
        }
    } else {
        for (int y = 0; y < height; y += band) {
            const int n = std::min(band, height - y);
            png_read_rows(f.png, rows.data(), nullptr, static_cast<png_uint_32>(n));
            if (!reader.band(y, n, pixels.data())) {
                error = file + ": reading stopped";
                return false;
            }
        }
    }
    // Reads the chunks after the pixels; damage there still fails the call, though every band has
    // been delivered.
    png_read_end(f.png, nullptr);
    return true;
}

}  // namespace art
