// Pixels as the baker handles them: 8-bit RGBA with straight (not premultiplied) alpha, so that a
// transparent pixel can still carry the colour of its neighbour and filtering leaves no dark fringe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    [[nodiscard]] std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Throws std::runtime_error naming the file when it cannot be written or read.
void writePng(const Image& image, const std::string& file);
Image readPng(const std::string& file);
// An atlas page in the page file format (atlas/page_file.h); reading takes a PNG page too.
void writePage(const Image& image, const std::string& file);
Image readPage(const std::string& file);

// Copies `src` into `dst` with its top-left corner at (x, y); the caller keeps it inside.
void blit(const Image& src, Image& dst, int x, int y);

// The w x h pixels of `src` whose top-left corner is (x, y); the caller keeps them inside.
Image crop(const Image& src, int x, int y, int w, int h);

// Gives fully transparent pixels next to visible ones the colour of those neighbours (alpha stays
// 0), `passes` pixels deep, so that linear filtering at a picture's edge blends towards its own
// colour rather than towards black.
void bleedColour(Image& image, int passes);

// A copy of `src` with a border of `pad` pixels: copies of the nearest edge pixels, or, when `wrap`
// is set, of the opposite edge, so that a tiled picture filters across its seam as if it repeated.
Image padded(const Image& src, int pad, bool wrap);

}  // namespace art
