// Pictures as the engine knows them: frame count, frame size, origin and collision mask. The pixels
// themselves belong to the front ends; the headless runner needs only this.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset_ref.h"
#include "engine/named_table.h"

namespace engine {

using SpriteId = int;
constexpr SpriteId kNoSprite = -1;

enum class MaskShape { Box, Ellipse, None };

struct SpriteInfo {
    std::string name;
    int frames = 1;
    double width = 1, height = 1;    // one frame
    double originX = 0, originY = 0; // from the frame's top-left corner
    MaskShape mask = MaskShape::Box;
    // The mask's rectangle in frame pixels (left, top, right, bottom); the ellipse fills it.
    double maskLeft = 0, maskTop = 0, maskRight = 1, maskBottom = 1;
    bool maskRotates = false;  // the mask turns with the instance's drawing angle
};

class SpriteLibrary {
public:
    // Reads the art manifest (see assets/art/README.md). Throws std::runtime_error naming the file
    // and the picture when a row is malformed.
    void loadManifest(const std::string& path);
    // Reads every manifest.json below a folder, in path order (one per family of pictures).
    void loadManifestFolder(const std::string& folder);
    // The pictures of one manifest, or of every manifest below a folder, without adding them: the
    // reading may go on beside other work, and the adding, in order, after it.
    [[nodiscard]] static std::vector<SpriteInfo> readManifest(const std::string& path);
    [[nodiscard]] static std::vector<SpriteInfo> readManifestFolder(const std::string& folder);
    // readManifestFolder in pieces, for several threads: the folder's places (each folder in it and
    // its own manifest.json), in order; the pictures of every place, read by readManifestPlace and
    // put one after the other in that order, are readManifestFolder's.
    [[nodiscard]] static std::vector<std::string> manifestPlaces(const std::string& folder);
    [[nodiscard]] static std::vector<SpriteInfo> readManifestPlace(const std::string& place);
    void add(std::vector<SpriteInfo> pictures);
    SpriteId add(SpriteInfo info);  // replaces a picture of the same name; undoes bind()

    // Resolves the game's picture constants once, by their slots (refs[i] has slot i), so that
    // resolving one later is an index. Returns the constants that have no picture here.
    std::vector<SpriteRef> bind(std::span<const SpriteRef> refs);
    [[nodiscard]] SpriteId resolve(SpriteRef ref) const {
        if (ref.slot >= 0 && static_cast<std::size_t>(ref.slot) < bound_.size()) return bound_[static_cast<std::size_t>(ref.slot)];
        return ref ? find(ref.name) : kNoSprite;
    }

    [[nodiscard]] SpriteId find(std::string_view name) const { return sprites_.find(name); }
    [[nodiscard]] const SpriteInfo& info(SpriteId id) const { return sprites_.get(id); }
    [[nodiscard]] bool valid(SpriteId id) const { return sprites_.valid(id); }
    // Grows whenever a picture is added or replaced: what was worked out from the pictures before is
    // stale once it has changed.
    [[nodiscard]] unsigned version() const { return version_; }
    [[nodiscard]] std::size_t size() const { return sprites_.size(); }

private:
    NamedTable<SpriteInfo> sprites_;
    std::vector<SpriteId> bound_;  // by slot
    unsigned version_ = 0;
};

}  // namespace engine
