#include "engine/sprite.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/json_reader.h"

namespace engine {

SpriteId SpriteLibrary::add(SpriteInfo info) {
    bound_.clear();  // a picture added later may be one a constant names
    ++version_;
    const std::string name = info.name;
    return sprites_.add(name, std::move(info));
}

std::vector<SpriteRef> SpriteLibrary::bind(std::span<const SpriteRef> refs) {
    std::vector<SpriteId> bound(refs.size(), kNoSprite);
    std::vector<SpriteRef> missing;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (refs[i].slot != static_cast<int>(i))
            throw std::logic_error("picture constant \"" + std::string(refs[i].name) + "\" is not in its slot");
        bound[i] = find(refs[i].name);
        if (bound[i] == kNoSprite) missing.push_back(refs[i]);
    }
    bound_ = std::move(bound);
    return missing;
}

void SpriteLibrary::loadManifest(const std::string& path) { add(readManifest(path)); }

void SpriteLibrary::add(std::vector<SpriteInfo> pictures) {
    for (auto& s : pictures) add(std::move(s));
}

std::vector<SpriteInfo> SpriteLibrary::readManifest(const std::string& path) {
    const JsonDocument doc = JsonDocument::readFile(path);
    const JsonValue* rows = doc.root().find("sprites");
    if (!rows || !rows->isArray()) throw std::runtime_error(path + ": has no \"sprites\" list");
    std::vector<SpriteInfo> pictures;
    pictures.reserve(rows->items().size());
    for (const auto& row : rows->items()) {
        SpriteInfo s;
        try {
            s.name = std::string(row.textAt("name"));
            s.frames = static_cast<int>(wholeNumber(row, "frames", 1, 1, std::numeric_limits<int>::max()));
            s.width = row.numberAt("width");
            s.height = row.numberAt("height");
            if (const JsonValue* origin = row.find("origin")) {
                s.originX = origin->at(0).number();
                s.originY = origin->at(1).number();
            }
            s.maskLeft = 0;
            s.maskTop = 0;
            s.maskRight = s.width;
            s.maskBottom = s.height;
            if (const JsonValue* m = row.find("mask")) {
                const std::string_view shape = m->textOr("shape", "box");
                if (shape == "box") s.mask = MaskShape::Box;
                else if (shape == "ellipse") s.mask = MaskShape::Ellipse;
                else if (shape == "none") s.mask = MaskShape::None;
                else throw std::runtime_error("unknown mask shape \"" + std::string(shape) + "\"");
                if (const JsonValue* rect = m->find("rect")) {
                    s.maskLeft = rect->at(0).number();
                    s.maskTop = rect->at(1).number();
                    s.maskRight = rect->at(2).number();
                    s.maskBottom = rect->at(3).number();
                }
                s.maskRotates = m->booleanOr("rotates", false);
            }
        } catch (const std::exception& e) {
            const JsonValue* name = row.find("name");
            const std::string shown = name && name->isString() ? std::string(name->text()) : "?";
            throw std::runtime_error(path + ": picture \"" + shown + "\": " + e.what());
        }
        if (s.frames < 1 || s.width <= 0 || s.height <= 0)
            throw std::runtime_error(path + ": picture \"" + s.name + "\": frames, width and height must be positive");
        pictures.push_back(std::move(s));
    }
    return pictures;
}

}  // namespace engine

namespace engine {

void SpriteLibrary::loadManifestFolder(const std::string& folder) { add(readManifestFolder(folder)); }

namespace {

// Every manifest.json below a folder, as a recursive directory listing finds them (into folders,
// not through links to folders), straight from the directory entries' types: a listing that asks
// for each entry's path and status costs more than the manifests' reading, over the hundreds of
// pictures beside them.
void findManifests(const std::string& folder, std::vector<std::filesystem::path>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + (folder.ends_with('/') ? "" : "/") + e->d_name;
        unsigned char type = e->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0)
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        if (type == DT_DIR) {
            findManifests(path, out);
        } else if (name == "manifest.json") {
            if (type == DT_REG || (type == DT_LNK && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))) out.emplace_back(path);
        }
    }
    ::closedir(dir);
}

}  // namespace

std::vector<SpriteInfo> SpriteLibrary::readManifestFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    findManifests(folder, files);
    std::sort(files.begin(), files.end());
    std::vector<SpriteInfo> pictures;
    for (const auto& f : files) {
        auto more = readManifest(f.string());
        pictures.insert(pictures.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return pictures;
}

}  // namespace engine
