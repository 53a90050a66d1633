// The index of a baked atlas: which page holds each frame of each picture, at one display scale.
// The art baker writes one per scale folder (`assets/atlas/<scale>/index.json`); the desktop front
// end reads it to find a picture's pixels.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace art {

struct AtlasPage {
    std::string file;    // PNG, relative to the index's folder
    std::string group;   // the page group whose pictures it holds (a family, or families drawn together)
    int width = 0, height = 0;
};

// One frame's pixels on a page, in page pixels.
struct AtlasFrame {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasPicture {
    std::string family;
    bool wraps = false;  // tiled backgrounds: the padding around each frame repeats the far edge
    std::vector<AtlasFrame> frames;
};

class AtlasIndex {
public:
    // Reads `index.json` in a scale folder. Throws std::runtime_error naming the file on a missing or
    // malformed index.
    static AtlasIndex load(const std::string& folder);
    void save(const std::string& folder) const;

    [[nodiscard]] const AtlasPicture* find(const std::string& name) const;

    double scale = 1;  // page pixels per room pixel
    std::string folder;
    std::vector<AtlasPage> pages;
    std::unordered_map<std::string, AtlasPicture> pictures;
};

// The scale folder below an atlas root (`0.5`, `1.0`, ...) that suits drawing at `pixelsPerRoomPixel`:
// the smallest baked scale at least that fine, else the finest there is. Empty when nothing is baked.
std::string chooseScaleFolder(const std::string& atlasRoot, double pixelsPerRoomPixel);

// The folder name of a scale, as the baker writes it ("0.5", "1.0").
std::string scaleFolderName(double scale);

}  // namespace art
