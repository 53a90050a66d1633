// An atlas page file as the baker writes it: the page's rows as 8-bit RGBA with straight alpha, top
// to bottom, in one zstd frame, after a zstd skippable frame that holds the page's width and height
// (two little-endian 32-bit numbers). It decodes many times faster than a PNG of the same pixels and
// is smaller, so the first screen does not wait for its page; `zstd -d` gives back the bare rows.
#pragma once

#include <cstdint>
#include <string>

#include "atlas/png_bands.h"

namespace art {

// The file name ending of a page in this format.
inline constexpr const char* kPageExtension = ".rgba.zst";

// Whether `file` names a page in this format (by its name; PNG pages are read too).
bool isPageFile(const std::string& file);

// Writes width * height RGBA pixels (width * 4 bytes a row) as a page file. False, with the reason
// in `error`, when it cannot be written.
bool writePageFile(const std::string& file, int width, int height, const std::uint8_t* rgba, std::string& error);

// Reads a page, in this format or PNG (by its name), through `reader` in bands of up to `bandRows`
// rows. False, with the reason in `error` (naming the file), when the file is missing, broken, of
// the wrong size, or a callback stopped it.
bool readPageBands(const std::string& file, int bandRows, const PngBandReader& reader, std::string& error);

}  // namespace art
