// Reading an atlas page a band of rows at a time, so that turning a large page into a texture never
// holds its whole decoded copy beside the texture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace art {

struct PngBandReader {
    // Called once with the page's size before the first band; false stops the reading.
    std::function<bool(int width, int height)> begin;
    // Rows [y, y + rows) as 8-bit RGBA, straight alpha, width * 4 bytes a row; false stops the reading.
    std::function<bool(int y, int rows, const std::uint8_t* rgba)> band;
};

// Reads `file` through `reader` in bands of up to `bandRows` rows (an interlaced PNG comes in one
// band). False, with the reason in `error`, when the file cannot be read or a callback stopped it.
bool readPngBands(const std::string& file, int bandRows, const PngBandReader& reader, std::string& error);

}  // namespace art
