/*
 * Turns folders of SVG pictures into packed texture pages with an index for each scale, and can
 * draw a contact sheet from the result. bake drives it: it reads the manifests into families,
 * sorts these into page groups, rasterises the families that changed and packs the groups that
 * cannot keep their pages. The last bake's indexes and pages are input to the next, so frames to
 * be reused are read back before new pages are written, and the cache file is written after pages
 * and indexes. Broken art is reported as a BakeError, which parallelFor also carries from worker
 * threads to the caller.
 */
#include "tools/art/baker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "atlas/atlas_index.h"
#include "atlas/page_file.h"
#include "tools/art/pack.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// Raise when the pixels a given input bakes to change, or where they go on the pages, so cached
// families are baked again.
constexpr int kBakerVersion = 6;
// Room for linear filtering: each frame sits in a border of copies of its own edge.
constexpr int kPad = 2;
// The sizes a group's last page is tried at go up in steps of this many pixels.
constexpr int kBoardStep = 32;

// A file that cannot be opened gives an empty string and no error, so callers that care test for
// the file first. Binary mode keeps the bytes as they are on disk, which the signatures depend on.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the hash so far and returns it carried on, so several strings can be chained into one
// value. The bytes are read as unsigned, so those above 127 are not sign-extended, and the
// multiplication is meant to wrap at 64 bits.
std::uint64_t fnv1a(std::uint64_t h, const std::string& data) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Makes a name usable as a file name: "ui/icons" becomes "ui_icons", and the family at the art
// root, whose name is empty, becomes "art". Different names can end up the same, which pageGroups
// checks for.
std::string familyFileStem(const std::string& family) {
    std::string s = family.empty() ? "art" : family;
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

// Runs fn(0) to fn(n - 1) in no fixed order and returns when all threads are done. Workers draw
// the next index from one shared counter, so long and short items even out. Calls run at the same
// time, so each fn(i) may write only to a place of its own.
template <typename Fn>
void parallelFor(std::size_t n, int threads, Fn&& fn) {
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::string firstError;
    auto work = [&] {
        for (std::size_t i; (i = next++) < n;) {
            try {
                fn(i);
            } catch (const std::exception& e) {
                std::lock_guard lock(errorLock);
                if (firstError.empty()) firstError = e.what();
                // Moving the counter to the end leaves the other workers nothing more to fetch;
                // items already begun still run to their end.
                next = n;
            }
        }
    };
    std::vector<std::thread> pool;
    // Never more threads than items, and at least the calling one, which works too: 3 items with 8
    // threads allowed give a count of 3, two of them started in the pool.
    const int count = std::max(1, std::min<int>(threads, static_cast<int>(n)));
    for (int t = 1; t < count; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Thrown only after every thread is joined, because destroying a joinable std::thread ends the
    // program. The first message is kept, and the exception's own type becomes BakeError.
    if (!firstError.empty()) throw BakeError(firstError);
}

}  // namespace

// ---- reading the manifests -----------------------------------------------------------------------

std::vector<Family> scanArt(const std::string& artFolder) {
    // All checks on a folder's manifests are made here, so the later steps can rely on whole
    // positive frame counts, positive sizes and picture names that are unique within the folder.
    // Names across several folders are compared in bake.
    const fs::path root(artFolder);
    if (!fs::is_directory(root)) throw BakeError(artFolder + ": the art folder does not exist");
    std::vector<fs::path> manifests, svgs;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().filename() == "manifest.json") manifests.push_back(entry.path());
        else if (entry.path().extension() == ".svg") svgs.push_back(entry.path());
    }
    // Directory iteration has no guaranteed order. Sorting fixes the order of the families, and
    // with it the order in which pictures fill the pages.
    std::sort(manifests.begin(), manifests.end());
    std::sort(svgs.begin(), svgs.end());

    std::vector<Family> families;
    // listed gathers the SVGs that some row names, for the check at the end; namedIn remembers the
    // manifest that first used a picture name, across all families.
    std::set<fs::path> listed;
    std::map<std::string, std::string> namedIn;
    for (const auto& m : manifests) {
        Family fam;
        fam.manifest = m.string();
        // A family is named by its folder below the root, with forward slashes on every platform.
        // A manifest in the root itself gives ".", which becomes the empty name.
        fam.name = fs::relative(m.parent_path(), root).generic_string();
        if (fam.name == ".") fam.name = "";
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(readFile(m));
        } catch (const std::exception& e) {
            throw BakeError(m.string() + ": not valid JSON: " + e.what());
        }
        if (!doc.contains("sprites") || !doc["sprites"].is_array()) throw BakeError(m.string() + ": has no \"sprites\" list");
        for (const auto& row : doc["sprites"]) {
            PictureRow p;
            p.manifest = m.string();
            // A missing name and one that is no string both read as empty, so a single check
            // refuses them.
            const std::string name = row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : "";
            if (name.empty()) throw BakeError(m.string() + ": a row has no picture name");
            p.name = name;
            if (!row.contains("file") || !row["file"].is_string() || row["file"].get<std::string>().empty())
                throw BakeError(m.string() + ": picture \"" + name + "\" names no file");
            // Normalised so that a row reaching its file through "../" yields the same path as the
            // directory walk; the search for unlisted SVGs compares these paths.
            const fs::path svg = (m.parent_path() / row["file"].get<std::string>()).lexically_normal();
            if (!fs::is_regular_file(svg))
                throw BakeError(svg.string() + ": does not exist (picture \"" + name + "\" in " + m.string() + ")");
            p.svg = svg.string();
            try {
                // Read as a double and checked before it becomes a count: 1e300 frames must not wrap.
                const double frames = row.value("frames", 1.0);
                // Refuses 0, 2.5 and anything over a million while the value is still a double, so
                // the cast below is exact.
                if (!(frames >= 1 && frames <= 1e6) || frames != std::floor(frames))
                    throw BakeError(m.string() + ": picture \"" + name + "\": frames must be a whole number from 1 to 1000000");
                p.frames = static_cast<int>(frames);
                // at and get throw when a size is missing or is no number; the catch turns that
                // into an error that names the manifest and the picture.
                p.width = row.at("width").get<double>();
                p.height = row.at("height").get<double>();
            } catch (const std::exception& e) {
                throw BakeError(m.string() + ": picture \"" + name + "\": " + e.what());
            }
            if (p.frames < 1 || p.width <= 0 || p.height <= 0)
                throw BakeError(m.string() + ": picture \"" + name + "\": frames, width and height must be positive");
            // emplace leaves an existing entry alone, so on a repeated name the iterator still
            // leads to the manifest that used it first.
            if (auto [it, fresh] = namedIn.emplace(name, m.string()); !fresh)
                throw BakeError(m.string() + ": picture \"" + name + "\" is already named in " + it->second);
            listed.insert(svg);
            fam.pictures.push_back(std::move(p));
        }
        families.push_back(std::move(fam));
    }
    // A drawing that no row names stops the bake, so it cannot be left out of the atlas unnoticed.
    for (const auto& svg : svgs)
        if (!listed.contains(svg.lexically_normal()))
            throw BakeError(svg.string() + ": has no row in its family's manifest.json");
    return families;
}

// ---- rasterising ---------------------------------------------------------------------------------

namespace {

// Owns one reference to the handle and gives it back on every way out, thrown errors included. A
// copy would give it back twice, so it is only used in place.
struct SvgHandle {
    RsvgHandle* h = nullptr;
    ~SvgHandle() {
        if (h) g_object_unref(h);
    }
};

// Cairo keeps each pixel as a native 32-bit number with alpha in the top byte and colours already
// multiplied by it. The result has separate bytes in the order red, green, blue, alpha, with the
// multiplication undone.
Image fromCairo(cairo_surface_t* s) {
    // Finishes any drawing still pending, as cairo asks before its pixels are read directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which can be longer than the visible pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = row[x];
            const unsigned a = px >> 24;
            auto* o = out.at(x, y);
            // A clear pixel has no colour to recover, and the division below would be by zero; it
            // keeps the value the new image began with.
            if (a == 0) continue;
            // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128
            // = 128. The limit of 255 catches a stored colour larger than its alpha.
            auto un = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
            o[0] = un((px >> 16) & 0xFF);
            o[1] = un((px >> 8) & 0xFF);
            o[2] = un(px & 0xFF);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

// Gives one image per frame, in strip order and all of one size. bake calls this from several
// threads at once, and each call loads a handle of its own.
std::vector<Image> rasterise(const PictureRow& picture, double scale) {
    GError* err = nullptr;
    SvgHandle svg;
    svg.h = rsvg_handle_new_from_file(picture.svg.c_str(), &err);
    if (!svg.h) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw BakeError(picture.svg + ": not a valid SVG: " + why);
    }
    // Sizes are rounded to whole pixels but never to 0, so a tiny picture still has one pixel at a
    // small scale. A width of 41 at scale 0.5 is 20.5 and gives a surface 21 wide.
    const int fw = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
    const int fh = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
    std::vector<Image> frames;
    for (int i = 0; i < picture.frames; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw, fh);
        cairo_t* cr = cairo_create(surface);
        // The whole strip at its true scale, moved so that frame i starts at the surface's left edge:
        // a frame whose scaled width is not whole (41 pixels at half scale) keeps to its own glyph or
        // picture instead of the strip being stretched to whole frames and centred, which let one
        // frame take a sliver of the next.
        const double frameW = picture.width * scale;
        // For three frames of width 41 at scale 0.5 the strip is 61.5 wide, and frame 2 is drawn
        // with the viewport starting at -41. The step is the unrounded 20.5, so rounding does not
        // add up along the strip.
        const RsvgRectangle viewport{-static_cast<double>(i) * frameW, 0, picture.frames * frameW, picture.height * scale};
        const bool ok = rsvg_handle_render_document(svg.h, cr, &viewport, &err);
        // The context is released before the result is looked at, so the failing and the normal
        // way out each have just the surface left to free.
        cairo_destroy(cr);
        if (!ok) {
            std::string why = err ? err->message : "unknown error";
            if (err) g_error_free(err);
            cairo_surface_destroy(surface);
            throw BakeError(picture.svg + ": cannot be drawn: " + why);
        }
        frames.push_back(fromCairo(surface));
        cairo_surface_destroy(surface);
    }
    return frames;
}

namespace {

// The SVG's own shape against the row's (frames x width by height); a mismatch draws the picture
// squeezed into the middle of its frames.
std::string shapeWarning(const PictureRow& p) {
    // Gives an empty string when the shapes agree or when the SVG states no shape to compare; a
    // mismatch is only a warning and does not stop the bake.
    GError* err = nullptr;
    SvgHandle svg;
    svg.h = rsvg_handle_new_from_file(p.svg.c_str(), &err);
    if (!svg.h) {
        // The failure is passed over here because rasterise opens the same file later in the bake
        // and throws with the reason.
        if (err) g_error_free(err);
        return {};
    }
    double w = 0, h = 0;
    // An SVG whose size cannot be told in pixels is judged by its viewBox, which carries the
    // proportions just as well.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.h, &w, &h)) {
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(svg.h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (!hasBox) return {};
        w = box.width;
        h = box.height;
    }
    if (w <= 0 || h <= 0) return {};
    // Proportions are compared, not sizes: four frames of 32 x 32 want a ratio of 4, so an SVG of
    // 256 x 64 passes and one of 256 x 32, with a ratio of 8, is reported. One percent of
    // difference is let through.
    const double want = p.frames * p.width / p.height, have = w / h;
    if (std::abs(have / want - 1) <= 0.01) return {};
    char buf[160];
    std::snprintf(buf, sizeof buf, ": is %g x %g but its row wants %d frame(s) of %g x %g", w, h, p.frames, p.width,
                  p.height);
    return p.svg + buf;
}

}  // namespace

// ---- page groups ---------------------------------------------------------------------------------

namespace {

// The name goes into the page files' names, so separators and dots are kept out. The characters
// are unsigned because isalnum is undefined for negative values.
bool goodGroupName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

std::vector<PageGroup> pageGroups(const std::vector<Family>& families, const std::string& artFolder,
                                  std::vector<std::string>* warnings) {
    // The groups divide the families among them: each family's index ends up in exactly one group,
    // either the one that lists it or one of its own. Later steps rely on this when they work on
    // several groups at the same time.
    std::map<std::string, std::size_t> byName;
    for (std::size_t f = 0; f < families.size(); ++f) byName.emplace(families[f].name, f);

    std::vector<PageGroup> groups;
    std::map<std::string, std::string> groupOf;  // family -> the group that lists it
    const fs::path file = fs::path(artFolder) / "pages.json";
    const std::string where = file.string();
    // The file is optional; without it every family becomes a group of its own.
    if (fs::exists(file)) {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(readFile(file));
        } catch (const std::exception& e) {
            throw BakeError(where + ": not valid JSON: " + e.what());
        }
        if (!doc.is_object() || !doc.contains("groups") || !doc["groups"].is_object())
            throw BakeError(where + ": has no \"groups\" object");
        for (const auto& [name, list] : doc["groups"].items()) {
            if (!goodGroupName(name))
                throw BakeError(where + ": group \"" + name + "\": a group's name is letters, digits, '-' and '_'");
            if (!list.is_array() || list.empty())
                throw BakeError(where + ": group \"" + name + "\" is not a list of families");
            PageGroup g{name, {}};
            for (const auto& entry : list) {
                if (!entry.is_string()) throw BakeError(where + ": group \"" + name + "\" lists something that is not a family name");
                const std::string fam = entry.get<std::string>();
                // Noted before the family is looked up, so a name listed twice is an error even
                // when no such family exists.
                if (auto [it, fresh] = groupOf.emplace(fam, name); !fresh)
                    throw BakeError(where + ": family \"" + fam + "\" is in group \"" + it->second + "\" and in group \"" +
                                    name + "\"");
                const auto found = byName.find(fam);
                if (found == byName.end()) {
                    if (warnings) warnings->push_back(where + ": group \"" + name + "\" names \"" + fam + "\", which is no family");
                    continue;
                }
                g.families.push_back(found->second);
            }
            // A group left without any known family is dropped: the sorting below takes the
            // smallest index of each group, which an empty one does not have.
            if (!g.families.empty()) groups.push_back(std::move(g));
        }
    }
    for (std::size_t f = 0; f < families.size(); ++f)
        if (!groupOf.contains(families[f].name)) groups.push_back({families[f].name, {f}});
    // Page files are named after their group: two groups must not share a name.
    std::map<std::string, std::string> stems;
    // A group called "ui_icons" and an ungrouped family "ui/icons" would both write pages
    // beginning "ui_icons-", each over the other's, so the bake stops here.
    for (const auto& g : groups)
        if (auto [it, fresh] = stems.emplace(familyFileStem(g.name), g.name); !fresh)
            throw BakeError(where + ": group \"" + g.name + "\" would share its page files with \"" + it->second +
                            "\" (a family outside every group is a group of its own name)");
    // In the order of the art folders' families, so the index lists pages as they did without groups.
    std::sort(groups.begin(), groups.end(), [](const PageGroup& a, const PageGroup& b) {
        // A group stands where its earliest family stands: one listing families 5 and 2 sorts as
        // 2. No family is in two groups, so no two groups compare equal.
        return *std::min_element(a.families.begin(), a.families.end()) <
               *std::min_element(b.families.begin(), b.families.end());
    });
    return groups;
}

// ---- packing a group -----------------------------------------------------------------------------

namespace {

// What packing one group yields. Its page numbers start at 0 whatever the other groups hold, which
// lets groups be packed in parallel; bake shifts them when it joins the index.
struct GroupBake {
    std::vector<AtlasPage> pages;                  // file names relative to the scale folder
    std::map<std::string, AtlasPicture> pictures;  // page numbers local to this group
    double used = 0;                               // page pixels the frames take, padding included
};

// frames[family][picture]: the pictures' frames at this scale (bled or not: bleeding twice changes
// nothing, so frames taken back from an earlier bake's pages pack exactly as fresh ones).
GroupBake packGroup(const PageGroup& group, const std::vector<Family>& families,
                    const std::vector<std::vector<std::vector<Image>>>& frames, int pageSize, const fs::path& scaleFolder,
                    int threads) {
    // Borrows from the families and frames passed in, so both must stay in place for the whole
    // call.
    struct Item {
        const Family* fam;
        const PictureRow* row;
        const std::vector<Image>* frames;
    };
    // The group's pictures in the order they fill pages: its families as listed, each family's
    // pictures as its manifest lists them. A background that fills a good part of a page goes on a
    // page of its own, so that a level's backdrop does not drag other pictures' pages along (or the
    // other way round).
    std::vector<Item> shared, alone;
    for (std::size_t f : group.families)
        for (std::size_t p = 0; p < families[f].pictures.size(); ++p) {
            const Item item{&families[f], &families[f].pictures[p], &frames[f][p]};
            const auto& img = item.frames->front();
            // The limit is a sixteenth of a page, over all frames together: with pages of 2048
            // that is 262144 pixels, so a single background of 512 x 512 still shares a page and
            // anything larger does not.
            const bool large = item.row->isBackground() &&
                               static_cast<double>(img.width) * img.height * item.frames->size() > pageSize * pageSize / 16.0;
            (large ? alone : shared).push_back(item);
        }

    // One rectangle per frame with the border on each side included: a frame of 100 x 50 asks for
    // 104 x 54.
    auto rectsOf = [](auto first, auto last) {
        std::vector<PackRect> rects;
        for (auto it = first; it != last; ++it)
            for (const auto& img : *it->frames) rects.push_back({img.width + 2 * kPad, img.height + 2 * kPad});
        return rects;
    };
    // Every frame's place; a picture's frames are consecutive, in frame order.
    struct Spot {
        const Item* item;
        std::size_t frame;
        PackRect rect;
    };
    std::vector<PackedPage> pages;
    std::vector<Spot> spots;
    // Records where each frame went. The rectangles must be in the order rectsOf made them, since
    // they are matched to frames by counting. base shifts page numbers that were counted from 0
    // and is 0 where they are already the group's own.
    auto note = [&](const Item* first, const Item* last, const std::vector<PackRect>& rects, int base) {
        std::size_t r = 0;
        for (const Item* it = first; it != last; ++it)
            for (std::size_t f = 0; f < it->frames->size(); ++f, ++r) {
                PackRect placed = rects[r];
                placed.page += base;
                spots.push_back({it, f, placed});
            }
    };
    auto onPagesOfTheirOwn = [&](const Item* first, const Item* last) {
        auto rects = rectsOf(first, last);
        // Taken before the new pages are added, so it is the group's number for the first of them.
        const int base = static_cast<int>(pages.size());
        for (const auto& pg : packRects(rects, pageSize, pageSize)) pages.push_back(pg);
        note(first, last, rects, base);
    };

    // The shared pictures fill one page after another: each page takes the longest run of the
    // pictures still to place that packs onto it, so that what comes first in the group shares a
    // page; then later pictures that fit in its holes join it.
    std::deque<std::vector<Item>> runs;  // the pictures of each page, where the spots point
    std::vector<Item> rest = shared;
    while (!rest.empty()) {
        // Tries the first n pictures on an empty page. It works on rectangles of its own, so a
        // trial leaves nothing behind.
        auto fits = [&](std::size_t n) {
            PageFill trial(pageSize, pageSize);
            auto rects = rectsOf(rest.data(), rest.data() + n);
            return trial.place(rects, 0);
        };
        if (!fits(1)) {  // a picture that fits no page alone gets pages of its own
            onPagesOfTheirOwn(rest.data(), rest.data() + 1);
            rest.erase(rest.begin());
            continue;
        }
        // No run holding more pixels than a page fits on it.
        std::size_t lo = 1, hi = rest.size() + 1;
        double area = 0;
        // Adds up areas until they exceed the page. With pages of 2048 (4194304 pixels) and
        // pictures of a million each, the fifth goes over, so hi becomes 5 and at most four are
        // tried.
        for (std::size_t i = 0; i < rest.size() && hi > rest.size(); ++i) {
            for (const auto& img : *rest[i].frames) area += static_cast<double>(img.width + 2 * kPad) * (img.height + 2 * kPad);
            if (area > static_cast<double>(pageSize) * pageSize) hi = i + 1;
        }
        // The area alone allows all that is left, so the whole rest is tried once. If it fits, lo
        // equals hi and the search below is skipped; if not, its count is the upper bound.
        if (hi > rest.size()) {
            if (fits(rest.size())) lo = hi = rest.size();
            else hi = rest.size();
        }
        // Halves the gap until lo and hi are neighbours. lo only moves to a count that was tried
        // and fitted, so the run taken is known to pack.
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        // A deque keeps its elements where they are when it grows at the end, so the spots'
        // pointers into earlier runs stay good.
        auto& run = runs.emplace_back(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(lo));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(lo));
        // This page is added to pages only at the end of the loop's pass, once its holes are
        // filled; until then nothing else may be added, or the number would be wrong.
        const int page = static_cast<int>(pages.size());
        auto rects = rectsOf(run.data(), run.data() + run.size());
        // The group's last page holds what the full pages left over: packed on the smallest square
        // it fits, not spread over a whole page, since a page costs its whole size in memory.
        int board = pageSize;
        if (rest.empty()) {
            auto fitsOn = [&](int side) {
                PageFill trial(side, side);
                auto copy = rects;
                return trial.place(copy, 0);
            };
            // The cap keeps the last step within the page when the page size is no multiple of the
            // step.
            auto side = [&](int steps) { return std::min(steps * kBoardStep, pageSize); };
            // It fits on `large` steps (the whole page at most), not on `small`.
            int small = 0, large = (pageSize + kBoardStep - 1) / kBoardStep;
            // The whole page is known to fit from the search above, so large starts there. With
            // pages of 2048 it starts at 64 steps, and contents that need a side of 700 end at 22
            // steps, or 704, as 21 steps are only 672.
            while (large - small > 1) {
                const int mid = small + (large - small) / 2;
                (fitsOn(side(mid)) ? large : small) = mid;
            }
            board = side(large);
        }
        PageFill fill(board, board);
        // Repeats the packing that has just succeeded, this time keeping the positions in rects
        // and the filled page for the joiners.
        fill.place(rects, page);
        note(run.data(), run.data() + run.size(), rects, 0);
        std::vector<Item> left;
        auto& joined = runs.emplace_back();
        // The spots keep pointers into this vector. Room for the largest possible number is set
        // aside first, because a reallocation during the loop would leave them dangling.
        joined.reserve(rest.size());
        for (const auto& item : rest) {
            auto more = rectsOf(&item, &item + 1);
            if (fill.place(more, page)) {
                joined.push_back(item);
                note(&joined.back(), &joined.back() + 1, more, 0);
            } else {
                // Pictures that do not fit keep their order, so the next page again starts with
                // the earliest one left.
                left.push_back(item);
            }
        }
        rest = std::move(left);
        pages.push_back(fill.extent());
    }
    // Large backgrounds come after the shared pages, each starting a page of its own even if the
    // one before has room.
    for (const auto& item : alone) onPagesOfTheirOwn(&item, &item + 1);

    GroupBake out;
    std::vector<Image> images;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        // Page n of a group is named after the group and n, so the second page of "play" begins
        // with "play-1".
        out.pages.push_back({familyFileStem(group.name) + "-" + std::to_string(n) + kPageExtension, group.name, pages[n].width,
                             pages[n].height});
        images.emplace_back(pages[n].width, pages[n].height);
    }
    for (const auto& spot : spots) {
        const auto& r = spot.rect;
        // A copy, because bleeding changes the image and the caller's frames are const.
        Image img = (*spot.item->frames)[spot.frame];
        // Done before padding, so the border is made from the bled image. For backgrounds padded
        // is also told that the picture wraps.
        bleedColour(img, kPad + 1);
        blit(padded(img, kPad, spot.item->row->isBackground()), images[static_cast<std::size_t>(r.page)], r.x, r.y);
        out.used += static_cast<double>(r.w) * r.h;
        auto& pic = out.pictures[spot.item->row->name];
        pic.family = spot.item->fam->name;
        pic.wraps = spot.item->row->isBackground();
        if (pic.frames.size() < spot.item->frames->size()) pic.frames.resize(spot.item->frames->size());
        // The index gives the frame without its border: a rectangle placed at (100, 40) is
        // recorded as a frame at (102, 42) with the image's own size.
        pic.frames[spot.frame] = {r.page, r.x + kPad, r.y + kPad, img.width, img.height};
    }
    parallelFor(images.size(), threads, [&](std::size_t i) { writePage(images[i], (scaleFolder / out.pages[i].file).string()); });
    return out;
}

// Covers what a family's pixels depend on: the baker's version, page size, scales, the manifest,
// and each SVG's path and contents. pages.json is not part of it; bake compares group membership
// separately, so regrouping repacks pages without rasterising again.
std::string familySignature(const Family& fam, const BakeOptions& o) {
    std::uint64_t h = 1469598103934665603ULL;
    std::ostringstream head;
    head << kBakerVersion << ' ' << o.pageSize;
    // The order counts: the same scales listed the other way round give another signature.
    for (double s : o.scales) head << ' ' << s;
    h = fnv1a(h, head.str());
    h = fnv1a(h, readFile(fam.manifest));
    for (const auto& p : fam.pictures) {
        h = fnv1a(h, p.svg);
        h = fnv1a(h, readFile(p.svg));
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

// ---- the bake ------------------------------------------------------------------------------------

BakeReport bake(const BakeOptions& o) {
    auto families = scanArt(o.artFolder);
    for (const auto& extra : o.extraArtFolders) {
        // Built anew for each extra folder, so the second is compared with the first as well as
        // with the main one. Repeats inside one folder are already caught by scanArt.
        std::set<std::string> names, pictures;
        for (const auto& f : families) {
            names.insert(f.name);
            for (const auto& p : f.pictures) pictures.insert(p.name);
        }
        for (auto& fam : scanArt(extra)) {
            if (names.contains(fam.name)) throw BakeError(fam.manifest + ": family \"" + fam.name + "\" is already baked");
            for (const auto& p : fam.pictures)
                if (pictures.contains(p.name))
                    throw BakeError(fam.manifest + ": picture \"" + p.name + "\" is already named in another art folder");
            families.push_back(std::move(fam));
        }
    }
    BakeReport report;
    // Only the main folder's pages.json is read, but it may group families from any folder.
    const auto groups = pageGroups(families, o.artFolder, &report.warnings);
    // Without a given number, the processor count is used within 1 to 8; the lower limit also
    // covers hardware_concurrency returning 0 when it cannot tell. A number given by the caller is
    // taken as it is.
    const int threads = o.threads > 0 ? o.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const fs::path out(o.outFolder);
    fs::create_directories(out);
    report.families = static_cast<int>(families.size());

    // What the last bake into this folder was made from.
    const fs::path cacheFile = out / "cache.json";
    nlohmann::json cache = nlohmann::json::object();
    if (fs::exists(cacheFile)) {
        try {
            cache = nlohmann::json::parse(readFile(cacheFile));
        } catch (const std::exception&) {
            // A cache that cannot be read counts as none: everything is baked again and a new one
            // is written.
            cache = nlohmann::json::object();
        }
        if (!cache.is_object()) cache = nlohmann::json::object();
    }
    std::vector<AtlasIndex> previous(o.scales.size());
    std::vector<bool> havePrevious(o.scales.size(), false);
    for (std::size_t s = 0; s < o.scales.size(); ++s) {
        const fs::path folder = out / scaleFolderName(o.scales[s]);
        fs::create_directories(folder);
        // A scale without a readable index, as on the first bake, keeps havePrevious false, and
        // then no family counts as cached.
        try {
            previous[s] = AtlasIndex::load(folder.string());
            havePrevious[s] = true;
        } catch (const std::exception&) {
        }
    }

    // A family whose manifest and SVGs are as they were last time, and whose pixels the last bake's
    // pages still hold at every scale, is not rasterised again.
    std::vector<std::string> signatures(families.size());
    std::vector<bool> cached(families.size(), false);
    for (std::size_t f = 0; f < families.size(); ++f) {
        const auto& fam = families[f];
        signatures[f] = familySignature(fam, o);
        // A family the cache does not know reads as an empty string, which never equals a
        // signature of 16 digits.
        bool ok = cache.contains("families") && cache["families"].is_object() &&
                  cache["families"].value(fam.name, "") == signatures[f];
        for (std::size_t s = 0; ok && s < o.scales.size(); ++s) {
            ok = havePrevious[s];
            for (std::size_t p = 0; ok && p < fam.pictures.size(); ++p) {
                const auto* pic = previous[s].find(fam.pictures[p].name);
                // The signature alone is not enough, because the pixels come from the old pages:
                // the picture must be in the old index under the same family with the same number
                // of frames, and every page file it points to must exist.
                ok = pic && pic->family == fam.name && static_cast<int>(pic->frames.size()) == fam.pictures[p].frames;
                for (std::size_t fr = 0; ok && fr < pic->frames.size(); ++fr)
                    ok = fs::exists(out / scaleFolderName(o.scales[s]) / previous[s].pages[pic->frames[fr].page].file);
            }
        }
        cached[f] = ok;
        report.pictures += static_cast<int>(fam.pictures.size());
        for (const auto& p : fam.pictures) report.frames += p.frames;
    }

    // A group keeps its pages when its families are the same, in the same order, and all cached.
    std::vector<nlohmann::json> members(groups.size());
    std::vector<bool> keep(groups.size(), false);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The names are kept as a JSON list so that one comparison covers both members and order;
        // the same lists are written to the cache at the end.
        members[g] = nlohmann::json::array();
        for (std::size_t f : groups[g].families) members[g].push_back(families[f].name);
        bool ok = cache.contains("groups") && cache["groups"].is_object() && cache["groups"].contains(groups[g].name) &&
                  cache["groups"][groups[g].name] == members[g];
        for (std::size_t f : groups[g].families) ok = ok && cached[f];
        // The lookups need no null check: the loop runs only if every family of the group is
        // cached, which means that each picture was found at each scale. A group also gives up its
        // pages if any of them belonged to another group last time.
        for (std::size_t s = 0; ok && s < o.scales.size(); ++s)
            for (std::size_t f : groups[g].families)
                for (const auto& p : families[f].pictures)
                    for (const auto& fr : previous[s].find(p.name)->frames)
                        ok = ok && previous[s].pages[fr.page].group == groups[g].name;
        keep[g] = ok;
    }

    // Rasterise what changed, every picture at every scale, spread over the processors.
    struct Task {
        std::size_t family, picture, scale;
    };
    std::vector<Task> tasks;
    for (std::size_t f = 0; f < families.size(); ++f) {
        if (cached[f]) continue;
        report.rebaked.push_back(families[f].name);
        for (std::size_t p = 0; p < families[f].pictures.size(); ++p) {
            if (auto w = shapeWarning(families[f].pictures[p]); !w.empty()) report.warnings.push_back(w);
            // One task for each picture and scale, so a family with many pictures does not hold up
            // a single thread.
            for (std::size_t s = 0; s < o.scales.size(); ++s) tasks.push_back({f, p, s});
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!keep[g]) report.repacked.push_back(groups[g].name);
    // frames[scale][family][picture] -> frames
    std::vector<std::vector<std::vector<std::vector<Image>>>> raster(o.scales.size());
    // Every slot is made before the workers start, so each task assigns to its own element and no
    // shared vector is resized meanwhile.
    for (auto& perScale : raster) {
        perScale.resize(families.size());
        for (std::size_t f = 0; f < families.size(); ++f) perScale[f].resize(families[f].pictures.size());
    }
    parallelFor(tasks.size(), threads, [&](std::size_t i) {
        const auto& t = tasks[i];
        raster[t.scale][t.family][t.picture] = rasterise(families[t.family].pictures[t.picture], o.scales[t.scale]);
    });

    for (std::size_t s = 0; s < o.scales.size(); ++s) {
        const fs::path folder = out / scaleFolderName(o.scales[s]);
        // The cached families of groups laid out afresh: their frames, taken back from the last bake's
        // pages before any page is written over.
        {
            std::vector<std::size_t> taken;  // families whose frames come from the pages
            std::map<int, Image> oldPages;
            for (std::size_t g = 0; g < groups.size(); ++g)
                for (std::size_t f : groups[g].families)
                    if (!keep[g] && cached[f]) {
                        taken.push_back(f);
                        // The subscript only creates an empty entry, so a page used by many frames
                        // is listed, and later read, once.
                        for (const auto& p : families[f].pictures)
                            for (const auto& fr : previous[s].find(p.name)->frames) oldPages[fr.page];
                    }
            // Pointers to a map's entries stay good, and each worker fills one entry without
            // adding or removing any, so no lock is needed.
            std::vector<std::pair<const int, Image>*> reads;
            for (auto& entry : oldPages) reads.push_back(&entry);
            parallelFor(reads.size(), threads, [&](std::size_t i) {
                reads[i]->second = readPage((folder / previous[s].pages[static_cast<std::size_t>(reads[i]->first)].file).string());
            });
            // The frames are cut out without their border, in index order, which is the form
            // packGroup expects from a fresh rasterising.
            for (std::size_t f : taken)
                for (std::size_t p = 0; p < families[f].pictures.size(); ++p)
                    for (const auto& fr : previous[s].find(families[f].pictures[p].name)->frames)
                        raster[s][f][p].push_back(crop(oldPages.at(fr.page), fr.x, fr.y, fr.w, fr.h));
        }
        std::vector<GroupBake> baked(groups.size());
        std::vector<std::size_t> fresh;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!keep[g]) {
                fresh.push_back(g);
                continue;
            }
            // Turns old index-wide page numbers into numbers within the group: if the group had
            // pages 3 and 4, they become 0 and 1, and joining the new index behind five other
            // pages makes them 5 and 6.
            std::map<int, int> pageMap;
            for (std::size_t pg = 0; pg < previous[s].pages.size(); ++pg)
                if (previous[s].pages[pg].group == groups[g].name) {
                    pageMap[static_cast<int>(pg)] = static_cast<int>(baked[g].pages.size());
                    baked[g].pages.push_back(previous[s].pages[pg]);
                }
            for (std::size_t f : groups[g].families)
                for (const auto& p : families[f].pictures) {
                    AtlasPicture pic = *previous[s].find(p.name);
                    for (auto& fr : pic.frames) {
                        fr.page = pageMap.at(fr.page);
                        // Counted with the border, as packGroup does, so the fill of kept and of
                        // repacked groups can be compared.
                        baked[g].used += static_cast<double>(fr.w + 2 * kPad) * (fr.h + 2 * kPad);
                    }
                    baked[g].pictures[p.name] = std::move(pic);
                }
        }
        // Groups side by side; the threads left over write a group's pages side by side.
        const int pageThreads = std::max(1, threads / std::max<int>(1, static_cast<int>(fresh.size())));
        parallelFor(fresh.size(), threads, [&](std::size_t i) {
            const std::size_t g = fresh[i];
            baked[g] = packGroup(groups[g], families, raster[s], o.pageSize, folder, pageThreads);
            // The frames are on their pages now and are freed at once. No other worker uses them,
            // as a family belongs to one group.
            for (std::size_t f : groups[g].families) raster[s][f].clear();
        });

        AtlasIndex index;
        index.scale = o.scales[s];
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Taken before the group's pages are added, so a local page 0 lands on the first of
            // them. The groups are joined in their sorted order, whichever was packed first.
            const int base = static_cast<int>(index.pages.size());
            for (auto& pg : baked[g].pages) index.pages.push_back(pg);
            for (auto& [name, pic] : baked[g].pictures) {
                for (auto& fr : pic.frames) fr.page += base;
                index.pictures[name] = std::move(pic);
            }
            BakeReport::Layout layout;
            layout.group = groups[g].name;
            layout.scale = o.scales[s];
            layout.pages = static_cast<int>(baked[g].pages.size());
            // Measured in full pages of the configured size, even if the last page is smaller, so
            // the value passes 1 for a group that needs more.
            layout.fill = baked[g].used / (static_cast<double>(o.pageSize) * o.pageSize);
            report.layout.push_back(std::move(layout));
        }
        index.save(folder.string());
        // Pages of groups that are gone, and pages of an older format.
        std::set<std::string> used;
        for (const auto& pg : index.pages) used.insert(pg.file);
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if ((entry.path().extension() == ".png" || isPageFile(name)) && !used.contains(name)) fs::remove(entry.path());
        }
    }

    nlohmann::json next;
    // Recorded for information: the checks above read only the families and groups, and the
    // version takes effect through the signatures.
    next["version"] = kBakerVersion;
    for (std::size_t f = 0; f < families.size(); ++f) next["families"][families[f].name] = signatures[f];
    for (std::size_t g = 0; g < groups.size(); ++g) next["groups"][groups[g].name] = members[g];
    std::ofstream(cacheFile) << next.dump(1) << "\n";

    if (!o.contactSheet.empty() && !o.scales.empty()) {
        // The sheet is made from the smallest scale, for instance 0.5 when 0.5 and 1.0 are baked,
        // whose pages have the fewest pixels to load.
        const double smallest = *std::min_element(o.scales.begin(), o.scales.end());
        writeContactSheet(families, (out / scaleFolderName(smallest)).string(), o.contactSheet);
    }
    return report;
}

// ---- the contact sheet ---------------------------------------------------------------------------

namespace {

// Copies a part of a page into a new surface, multiplying the colours by alpha as cairo expects;
// it is the reverse of fromCairo. The caller has to destroy the surface.
cairo_surface_t* toCairo(const Image& img, int x, int y, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < w; ++col) {
            const auto* p = img.at(x + col, y + row);
            const unsigned a = p[3];
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            out[col] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    // Tells cairo that the pixels were changed behind its back, so it does not draw from anything
    // it kept earlier.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// Works in two passes: the first places every cell, the second draws them, since the sheet's
// height must be known before its surface can be made. It reads the saved index and pages, so it
// has to run after they are written.
void writeContactSheet(const std::vector<Family>& families, const std::string& atlasScaleFolder,
                       const std::string& pngFile) {
    const AtlasIndex index = AtlasIndex::load(atlasScaleFolder);
    std::vector<Image> pages;
    for (const auto& pg : index.pages) pages.push_back(readPage((fs::path(atlasScaleFolder) / pg.file).string()));

    constexpr int kSheetW = 2048, kMargin = 16, kGap = 14, kLabelH = 18, kHeaderH = 30, kMaxThumb = 200;
    constexpr int kFrameGap = 3;
    struct Cell {
        const PictureRow* row;
        const AtlasPicture* pic;
        double t;               // thumbnail scale
        int perLine, w, h;      // frames per line of the strip, cell size
        int x, y;
    };
    struct Section {
        std::string title;
        int y;
        std::vector<Cell> cells;
    };

    // Measure with a scratch context so labels decide their cells' widths.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* m = cairo_create(scratch);
    // The same font and size are used for drawing the labels later; if they differed, the measured
    // widths would no longer hold.
    cairo_select_font_face(m, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m, 13);

    std::vector<Section> sections;
    int y = kMargin;
    for (const auto& fam : families) {
        Section sec{(fam.name.empty() ? std::string("(art)") : fam.name + "/") + "  " +
                        std::to_string(fam.pictures.size()) + " pictures",
                    y, {}};
        y += kHeaderH;
        int x = kMargin, lineH = 0;
        for (const auto& row : fam.pictures) {
            const AtlasPicture* pic = index.find(row.name);
            if (!pic || pic->frames.empty()) continue;
            const auto& f0 = pic->frames.front();
            // Shrinks to at most 200 pixels each way and never enlarges: a frame of 400 x 100 gets
            // 0.5 and shows as 200 x 50.
            const double t = std::min({1.0, static_cast<double>(kMaxThumb) / f0.h, static_cast<double>(kMaxThumb) / f0.w});
            const int tw = std::max(1, static_cast<int>(std::lround(f0.w * t)));
            const int th = std::max(1, static_cast<int>(std::lround(f0.h * t)));
            const int n = static_cast<int>(pic->frames.size());
            // The last frame on a line needs no gap, hence the extra gap in the sum: at 200 wide,
            // (2048 - 32 + 3) / 203 gives 9 frames, 1824 pixels in all.
            const int perLine = std::max(1, std::min(n, (kSheetW - 2 * kMargin + kFrameGap) / (tw + kFrameGap)));
            const int lines = (n + perLine - 1) / perLine;
            std::string label = row.name + (n > 1 ? "  [" + std::to_string(n) + "]" : "");
            cairo_text_extents_t ext;
            cairo_text_extents(m, label.c_str(), &ext);
            // The cell is as wide as its strip or its label, whichever is wider, so neighbouring
            // labels do not overlap.
            const int w = std::max(perLine * (tw + kFrameGap) - kFrameGap, static_cast<int>(std::ceil(ext.x_advance)));
            const int h = lines * (th + kFrameGap) - kFrameGap + kLabelH;
            // A cell too wide for the rest of the line moves to the next. One that already stands
            // at the margin stays there, as a new line would give it no more room.
            if (x + w > kSheetW - kMargin && x > kMargin) {
                x = kMargin;
                y += lineH + kGap;
                lineH = 0;
            }
            sec.cells.push_back({&row, pic, t, perLine, w, h, x, y});
            x += w + kGap;
            lineH = std::max(lineH, h);
        }
        y += lineH + kGap + 10;
        sections.push_back(std::move(sec));
    }
    cairo_destroy(m);
    cairo_surface_destroy(scratch);

    // With no families the sheet would be almost flat, so it is at least 64 high.
    const int sheetH = std::max(y + kMargin, 64);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetW, sheetH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const auto& sec : sections) {
        cairo_set_font_size(cr, 18);
        cairo_set_source_rgb(cr, 1, 0.85, 0.4);
        cairo_move_to(cr, kMargin, sec.y + 20);
        cairo_show_text(cr, sec.title.c_str());
        cairo_set_font_size(cr, 13);
        for (const auto& c : sec.cells) {
            const auto& f0 = c.pic->frames.front();
            // The same formula as in the measuring pass; a change to one must be made in the
            // other, or the frames no longer fit their cells.
            const int tw = std::max(1, static_cast<int>(std::lround(f0.w * c.t)));
            const int th = std::max(1, static_cast<int>(std::lround(f0.h * c.t)));
            for (std::size_t i = 0; i < c.pic->frames.size(); ++i) {
                const auto& fr = c.pic->frames[i];
                const int fx = c.x + static_cast<int>(i % c.perLine) * (tw + kFrameGap);
                const int fy = c.y + static_cast<int>(i / c.perLine) * (th + kFrameGap);
                // A checkerboard behind each frame shows what is transparent.
                cairo_save(cr);
                // The squares are drawn whole, 8 x 8, so the clip is what cuts them off at the
                // frame's edge. The restore below lifts it again together with the move and the
                // scaling.
                cairo_rectangle(cr, fx, fy, tw, th);
                cairo_clip(cr);
                for (int cy = 0; cy < th; cy += 8)
                    for (int cx = 0; cx < tw; cx += 8) {
                        const bool dark = ((cx / 8) + (cy / 8)) % 2;
                        cairo_set_source_rgb(cr, dark ? 0.55 : 0.68, dark ? 0.55 : 0.68, dark ? 0.58 : 0.7);
                        cairo_rectangle(cr, fx + cx, fy + cy, 8, 8);
                        cairo_fill(cr);
                    }
                cairo_surface_t* src = toCairo(pages[static_cast<std::size_t>(fr.page)], fr.x, fr.y, fr.w, fr.h);
                // Moved first and scaled second, so the offset is in sheet pixels. The two factors
                // differ slightly when tw and th were rounded, which makes the picture fill its
                // square exactly.
                cairo_translate(cr, fx, fy);
                cairo_scale(cr, static_cast<double>(tw) / fr.w, static_cast<double>(th) / fr.h);
                cairo_set_source_surface(cr, src, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(src);
            }
            const int n = static_cast<int>(c.pic->frames.size());
            const int lines = (n + c.perLine - 1) / c.perLine;
            std::string label = c.row->name + (n > 1 ? "  [" + std::to_string(n) + "]" : "");
            cairo_set_source_rgb(cr, 0.92, 0.94, 0.97);
            cairo_move_to(cr, c.x, c.y + lines * (th + kFrameGap) - kFrameGap + 14);
            cairo_show_text(cr, label.c_str());
        }
    }
    cairo_destroy(cr);
    // A bare file name has an empty parent path, so the current folder is used in its place.
    fs::create_directories(fs::path(pngFile).parent_path().empty() ? fs::path(".") : fs::path(pngFile).parent_path());
    // The result is kept so that the surface is freed before a failure is thrown.
    const auto status = cairo_surface_write_to_png(sheet, pngFile.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw BakeError(pngFile + ": cannot be written");
}

}  // namespace art
