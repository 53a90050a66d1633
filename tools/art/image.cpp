/*
 * Moves pictures between memory and files and prepares their pixels for packing. PNGs go through
 * libpng's simplified interface and atlas pages through the page file functions, and either way a
 * failure becomes an exception. The pixel helpers work on tightly packed rows of four bytes per
 * pixel, which is what lets them copy whole rows at once. The copying helpers do no bounds checks,
 * so their callers must pass areas that lie inside the images.
 */
#include "tools/art/image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "atlas/page_file.h"

namespace art {

void writePng(const Image& image, const std::string& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.rgba.data(), image.width * 4, nullptr))
        throw std::runtime_error(file + ": cannot be written: " + png.message);
}

Image readPng(const std::string& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        throw std::runtime_error(file + ": cannot be read: " + png.message);
    // Set after the header is read, because that call fills in the file's own format; this asks
    // libpng to convert whatever it finds to RGBA. The size is known from here on too, so the
    // buffer can be allocated.
    png.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), out.width * 4, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error(file + ": cannot be read: " + png.message);
    }
    return out;
}

void writePage(const Image& image, const std::string& file) {
    std::string error;
    if (!writePageFile(file, image.width, image.height, image.rgba.data(), error)) throw std::runtime_error(error);
}

Image readPage(const std::string& file) {
    Image out;
    PngBandReader reader;
    // Allocates the image from the page's size; the band callback copies into it and so depends on
    // this having run.
    reader.begin = [&](int w, int h) {
        out = Image(w, h);
        return true;
    };
    reader.band = [&](int y, int rows, const std::uint8_t* rgba) {
        // Bands have the same row length as the image, so one copy takes all their rows. At width
        // 1024, 256 rows from y 512 are 1,048,576 bytes written at offset 2,097,152.
        std::memcpy(out.at(0, y), rgba, static_cast<std::size_t>(rows) * out.width * 4);
        return true;
    };
    std::string error;
    if (!readPageBands(file, 256, reader, error)) throw std::runtime_error(error);
    return out;
}

// Goes row by row because the two images may differ in width. Pixels are overwritten, alpha
// included, not blended.
void blit(const Image& src, Image& dst, int x, int y) {
    for (int row = 0; row < src.height; ++row)
        std::memcpy(dst.at(x, y + row), src.at(0, row), static_cast<std::size_t>(src.width) * 4);
}

Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int row = 0; row < h; ++row)
        std::memcpy(out.at(0, row), src.at(x, y + row), static_cast<std::size_t>(w) * 4);
    return out;
}

void bleedColour(Image& image, int passes) {
    const int w = image.width, h = image.height;
    // Marks the pixels whose colour may be passed on: the visible ones at first, then those filled
    // by earlier passes.
    std::vector<std::uint8_t> done(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) done[i] = image.rgba[static_cast<std::size_t>(i) * 4 + 3] > 0;
    std::vector<int> filled;
    for (int pass = 0; pass < passes; ++pass) {
        filled.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (done[static_cast<std::size_t>(y) * w + x]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !done[static_cast<std::size_t>(ny) * w + nx])
                            continue;
                        const auto* p = image.at(nx, ny);
                        r += p[0];
                        g += p[1];
                        b += p[2];
                        ++n;
                    }
                if (n == 0) continue;
                auto* p = image.at(x, y);
                // A plain average of the marked neighbours, whatever their alpha, rounded down:
                // 200 and 101 give 150. The alpha byte is left alone.
                p[0] = static_cast<std::uint8_t>(r / n);
                p[1] = static_cast<std::uint8_t>(g / n);
                p[2] = static_cast<std::uint8_t>(b / n);
                filled.push_back(y * w + x);
            }
        // Nothing left to fill, as in a fully opaque or fully transparent image, so further passes
        // would change nothing.
        if (filled.empty()) break;
        // Marked after the scan, not during it; otherwise colour would run along the scan
        // direction within one pass instead of spreading by one pixel.
        for (int i : filled) done[static_cast<std::size_t>(i)] = 1;
    }
}

Image padded(const Image& src, int pad, bool wrap) {
    Image out(src.width + 2 * pad, src.height + 2 * pad);
    // Maps a coordinate that may lie in the border to a source pixel. For size 8, -1 becomes 7 and
    // 8 becomes 0 when wrapping, but 0 and 7 when clamping. The size is added because % keeps the
    // sign of a negative value. The size must be at least 1.
    auto source = [&](int v, int size) {
        if (wrap) return ((v % size) + size) % size;
        return std::clamp(v, 0, size - 1);
    };
    for (int y = 0; y < out.height; ++y) {
        const int sy = source(y - pad, src.height);
        for (int x = 0; x < out.width; ++x) {
            const int sx = source(x - pad, src.width);
            std::memcpy(out.at(x, y), src.at(sx, sy), 4);
        }
    }
    return out;
}

}  // namespace art
