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

// What a folder's entry is to the manifests' search, straight from the directory entry's type: a
// listing that asks for each entry's path and status costs more than the manifests' reading, over
// the hundreds of pictures beside them. Folders are searched (not links to folders); a manifest is
// a file (or a link to one) named manifest.json.
enum class Entry { Folder, Manifest, Other };

Entry entryOf(const std::string& path, std::string_view name, unsigned char type) {
    struct stat st {};
    if (type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    if (type == DT_DIR) return Entry::Folder;
    if (name == "manifest.json" &&
        (type == DT_REG || (type == DT_LNK && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))))
        return Entry::Manifest;
    return Entry::Other;
}

// Calls `take` with the path, the name and the kind of every entry of a folder that may be a
// folder or a manifest: the pictures beside the manifests, most of the entries, are passed over by
// their type and name alone.
template <typename Take>
void eachEntry(const std::string& folder, Take&& take) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == ".." || (e->d_type == DT_REG && name != "manifest.json")) continue;
        const std::string path = folder + (folder.ends_with('/') ? "" : "/") + e->d_name;
        take(path, name, entryOf(path, name, e->d_type));
    }
    ::closedir(dir);
}

// Every manifest.json below a folder, as a recursive directory listing finds them.
void findManifests(const std::string& folder, std::vector<std::filesystem::path>& out) {
    eachEntry(folder, [&](const std::string& path, std::string_view, Entry entry) {
        if (entry == Entry::Folder) findManifests(path, out);
        else if (entry == Entry::Manifest) out.emplace_back(path);
    });
}

}  // namespace

std::vector<SpriteInfo> SpriteLibrary::readManifestFolder(const std::string& folder) {
    std::vector<SpriteInfo> pictures;
    for (const auto& place : manifestPlaces(folder)) {
        auto more = readManifestPlace(place);
        pictures.insert(pictures.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return pictures;
}

std::vector<std::string> SpriteLibrary::manifestPlaces(const std::string& folder) {
    // Paths in path order go by their first part first: the manifests below the folder, in path
    // order, are those of its entries taken in the order of their names.
    std::vector<std::pair<std::string, std::string>> places;  // name, path
    eachEntry(folder, [&](const std::string& path, std::string_view name, Entry entry) {
        if (entry != Entry::Other) places.emplace_back(std::string(name), path);
    });
    std::sort(places.begin(), places.end());
    std::vector<std::string> out;
    out.reserve(places.size());
    for (auto& p : places) out.push_back(std::move(p.second));
    return out;
}

std::vector<SpriteInfo> SpriteLibrary::readManifestPlace(const std::string& place) {
    std::vector<std::filesystem::path> files;
    struct stat st {};
    if (::stat(place.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.emplace_back(place);
    else findManifests(place, files);
    std::sort(files.begin(), files.end());
    std::vector<SpriteInfo> pictures;
    for (const auto& f : files) {
        auto more = readManifest(f.string());
        pictures.insert(pictures.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return pictures;
}

}  // namespace engine
