// The art baker: reads every family's manifest below the art folder, rasterises each picture at
// every display scale, packs the frames onto atlas pages (the families of a page group together,
// large backgrounds on pages of their own) and writes the pages, an index per scale and a contact
// sheet.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/image.h"

namespace art {

// Every error names the file at fault first ("assets/art/ui/sButton.svg: ...").
struct BakeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PictureRow {
    std::string name;
    std::string svg;       // path of the SVG file
    std::string manifest;  // path of the manifest that lists it
    int frames = 1;
    double width = 1, height = 1;  // one frame, room pixels
    [[nodiscard]] bool isBackground() const { return !name.empty() && name[0] == 'b'; }
};

struct Family {
    std::string name;  // the manifest's folder below the art folder ("player", "enemies")
    std::string manifest;
    std::vector<PictureRow> pictures;
};

// Reads every manifest.json below `artFolder` and checks the folder against them: every row names an
// SVG that exists, every SVG has a row, no picture name is used twice. Throws BakeError.
std::vector<Family> scanArt(const std::string& artFolder);

// Families that are drawn together share atlas pages, so that drawing a room switches textures
// seldom. `pages.json` in the art folder names the groups and the families in each; a family it does
// not list is a group of its own, named after it. A group's families fill its pages in the order
// listed (what comes first shares the first page).
struct PageGroup {
    std::string name;
    std::vector<std::size_t> families;  // indices into the families, in the order they fill pages
};

// The page groups of `families`, read from `artFolder`/pages.json if there is one. Throws BakeError
// naming pages.json when it is malformed, lists a family twice or gives two groups one name; a
// family it names that has no manifest is a warning.
std::vector<PageGroup> pageGroups(const std::vector<Family>& families, const std::string& artFolder,
                                  std::vector<std::string>* warnings = nullptr);

// The picture's frames at `scale` page pixels per room pixel, each round(width * scale) x
// round(height * scale). Throws BakeError naming the SVG when it does not parse or render.
std::vector<Image> rasterise(const PictureRow& picture, double scale);

struct BakeOptions {
    std::string artFolder;
    std::string outFolder;      // gets one folder per scale
    std::string contactSheet;   // "" for none
    std::vector<double> scales{0.5, 1.0};
    int pageSize = 2048;
    int threads = 0;            // 0: one per processor, at most 8
    // Further folders of the same form baked with it, such as the label pictures that a build step
    // generates; their families and pictures must not repeat the art folder's.
    std::vector<std::string> extraArtFolders{};
};

struct BakeReport {
    int families = 0, pictures = 0, frames = 0;
    std::vector<std::string> rebaked;   // families rasterised this time (the rest came from the cache)
    std::vector<std::string> repacked;  // page groups laid out afresh (the rest kept their pages)
    std::vector<std::string> warnings;  // e.g. an SVG whose shape does not match its row
    struct Layout {
        std::string group;
        double scale = 1;
        int pages = 0;
        double fill = 0;  // page pixels its frames take (padding included), in full pages
    };
    std::vector<Layout> layout;  // every group at every scale
};

// Bakes the atlases, re-rasterising only the families whose manifest or SVGs changed since the last
// bake into the same folder, and laying out afresh only the groups that hold such a family or whose
// families changed (their unchanged families' pixels come from the last bake's pages). Throws
// BakeError.
BakeReport bake(const BakeOptions& options);

// Draws every picture of the baked atlas (all frames), labelled with its name, on one PNG.
void writeContactSheet(const std::vector<Family>& families, const std::string& atlasScaleFolder,
                       const std::string& pngFile);

}  // namespace art
