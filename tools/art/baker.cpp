#include "tools/art/baker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "tools/art/atlas_index.h"
#include "tools/art/pack.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// Raise when the pixels a given input bakes to change, so cached families are baked again.
constexpr int kBakerVersion = 4;
// Room for linear filtering: each frame sits in a border of copies of its own edge.
constexpr int kPad = 2;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint64_t fnv1a(std::uint64_t h, const std::string& data) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string familyFileStem(const std::string& family) {
    std::string s = family.empty() ? "art" : family;
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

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
                next = n;
            }
        }
    };
    std::vector<std::thread> pool;
    const int count = std::max(1, std::min<int>(threads, static_cast<int>(n)));
    for (int t = 1; t < count; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if (!firstError.empty()) throw BakeError(firstError);
}

}  // namespace

// ---- reading the manifests -----------------------------------------------------------------------

std::vector<Family> scanArt(const std::string& artFolder) {
    const fs::path root(artFolder);
    if (!fs::is_directory(root)) throw BakeError(artFolder + ": the art folder does not exist");
    std::vector<fs::path> manifests, svgs;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().filename() == "manifest.json") manifests.push_back(entry.path());
        else if (entry.path().extension() == ".svg") svgs.push_back(entry.path());
    }
    std::sort(manifests.begin(), manifests.end());
    std::sort(svgs.begin(), svgs.end());

    std::vector<Family> families;
    std::set<fs::path> listed;
    std::map<std::string, std::string> namedIn;
    for (const auto& m : manifests) {
        Family fam;
        fam.manifest = m.string();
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
            const std::string name = row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : "";
            if (name.empty()) throw BakeError(m.string() + ": a row has no picture name");
            p.name = name;
            if (!row.contains("file") || !row["file"].is_string() || row["file"].get<std::string>().empty())
                throw BakeError(m.string() + ": picture \"" + name + "\" names no file");
            const fs::path svg = (m.parent_path() / row["file"].get<std::string>()).lexically_normal();
            if (!fs::is_regular_file(svg))
                throw BakeError(svg.string() + ": does not exist (picture \"" + name + "\" in " + m.string() + ")");
            p.svg = svg.string();
            try {
                p.frames = row.value("frames", 1);
                p.width = row.at("width").get<double>();
                p.height = row.at("height").get<double>();
            } catch (const std::exception& e) {
                throw BakeError(m.string() + ": picture \"" + name + "\": " + e.what());
            }
            if (p.frames < 1 || p.width <= 0 || p.height <= 0)
                throw BakeError(m.string() + ": picture \"" + name + "\": frames, width and height must be positive");
            if (auto [it, fresh] = namedIn.emplace(name, m.string()); !fresh)
                throw BakeError(m.string() + ": picture \"" + name + "\" is already named in " + it->second);
            listed.insert(svg);
            fam.pictures.push_back(std::move(p));
        }
        families.push_back(std::move(fam));
    }
    for (const auto& svg : svgs)
        if (!listed.contains(svg.lexically_normal()))
            throw BakeError(svg.string() + ": has no row in its family's manifest.json");
    return families;
}

// ---- rasterising ---------------------------------------------------------------------------------

namespace {

struct SvgHandle {
    RsvgHandle* h = nullptr;
    ~SvgHandle() {
        if (h) g_object_unref(h);
    }
};

Image fromCairo(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = row[x];
            const unsigned a = px >> 24;
            auto* o = out.at(x, y);
            if (a == 0) continue;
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

std::vector<Image> rasterise(const PictureRow& picture, double scale) {
    GError* err = nullptr;
    SvgHandle svg;
    svg.h = rsvg_handle_new_from_file(picture.svg.c_str(), &err);
    if (!svg.h) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw BakeError(picture.svg + ": not a valid SVG: " + why);
    }
    const int fw = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
    const int fh = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
    std::vector<Image> frames;
    for (int i = 0; i < picture.frames; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw, fh);
        cairo_t* cr = cairo_create(surface);
        const RsvgRectangle viewport{-static_cast<double>(i) * fw, 0, static_cast<double>(picture.frames) * fw,
                                     static_cast<double>(fh)};
        const bool ok = rsvg_handle_render_document(svg.h, cr, &viewport, &err);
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
    GError* err = nullptr;
    SvgHandle svg;
    svg.h = rsvg_handle_new_from_file(p.svg.c_str(), &err);
    if (!svg.h) {
        if (err) g_error_free(err);
        return {};
    }
    double w = 0, h = 0;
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
    const double want = p.frames * p.width / p.height, have = w / h;
    if (std::abs(have / want - 1) <= 0.01) return {};
    char buf[160];
    std::snprintf(buf, sizeof buf, ": is %g x %g but its row wants %d frame(s) of %g x %g", w, h, p.frames, p.width,
                  p.height);
    return p.svg + buf;
}

// ---- packing a family ----------------------------------------------------------------------------

struct FamilyBake {
    std::vector<AtlasPage> pages;  // file names relative to the scale folder
    std::map<std::string, AtlasPicture> pictures;  // page numbers local to this family
};

FamilyBake packFamily(const Family& fam, const std::vector<std::vector<Image>>& frames, double scale, int pageSize,
                      const fs::path& scaleFolder, int threads) {
    // A background that fills a good part of a page goes on a page of its own, so that a level's
    // backdrop does not drag other pictures' pages along (or the other way round).
    std::vector<std::vector<std::size_t>> groups(1);
    for (std::size_t p = 0; p < fam.pictures.size(); ++p) {
        const auto& img = frames[p].front();
        const bool large = fam.pictures[p].isBackground() &&
                           static_cast<double>(img.width) * img.height * frames[p].size() >
                               pageSize * pageSize / 16.0;
        if (large) groups.push_back({p});
        else groups.front().push_back(p);
    }

    FamilyBake out;
    struct PageJob {
        Image image;
        std::string file;
    };
    std::vector<PageJob> jobs;
    for (const auto& group : groups) {
        if (group.empty()) continue;
        std::vector<PackRect> rects;
        std::vector<std::pair<std::size_t, std::size_t>> which;  // picture, frame
        for (std::size_t p : group)
            for (std::size_t f = 0; f < frames[p].size(); ++f) {
                rects.push_back({frames[p][f].width + 2 * kPad, frames[p][f].height + 2 * kPad});
                which.emplace_back(p, f);
            }
        const auto packed = packRects(rects, pageSize, pageSize);
        const int first = static_cast<int>(out.pages.size());
        for (const auto& pg : packed) {
            const int n = static_cast<int>(out.pages.size());
            const std::string file = familyFileStem(fam.name) + "-" + std::to_string(n) + ".png";
            out.pages.push_back({file, fam.name, pg.width, pg.height});
            jobs.push_back({Image(pg.width, pg.height), file});
        }
        for (std::size_t r = 0; r < rects.size(); ++r) {
            const auto [p, f] = which[r];
            const auto& row = fam.pictures[p];
            Image img = frames[p][f];
            bleedColour(img, kPad + 1);
            blit(padded(img, kPad, row.isBackground()), jobs[static_cast<std::size_t>(first + rects[r].page)].image,
                 rects[r].x, rects[r].y);
            auto& pic = out.pictures[row.name];
            pic.family = fam.name;
            pic.wraps = row.isBackground();
            if (pic.frames.size() < frames[p].size()) pic.frames.resize(frames[p].size());
            pic.frames[f] = {first + rects[r].page, rects[r].x + kPad, rects[r].y + kPad, img.width, img.height};
        }
    }
    parallelFor(jobs.size(), threads, [&](std::size_t i) { writePng(jobs[i].image, (scaleFolder / jobs[i].file).string()); });
    (void)scale;
    return out;
}

std::string familySignature(const Family& fam, const BakeOptions& o) {
    std::uint64_t h = 1469598103934665603ULL;
    std::ostringstream head;
    head << kBakerVersion << ' ' << o.pageSize;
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
    const int threads = o.threads > 0 ? o.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const fs::path out(o.outFolder);
    fs::create_directories(out);

    BakeReport report;
    report.families = static_cast<int>(families.size());

    // What the last bake into this folder was made from.
    const fs::path cacheFile = out / "cache.json";
    nlohmann::json cache = nlohmann::json::object();
    if (fs::exists(cacheFile)) {
        try {
            cache = nlohmann::json::parse(readFile(cacheFile));
        } catch (const std::exception&) {
            cache = nlohmann::json::object();
        }
    }
    std::vector<AtlasIndex> previous(o.scales.size());
    std::vector<bool> havePrevious(o.scales.size(), false);
    for (std::size_t s = 0; s < o.scales.size(); ++s) {
        const fs::path folder = out / scaleFolderName(o.scales[s]);
        fs::create_directories(folder);
        try {
            previous[s] = AtlasIndex::load(folder.string());
            havePrevious[s] = true;
        } catch (const std::exception&) {
        }
    }

    std::vector<std::string> signatures(families.size());
    std::vector<bool> reuse(families.size(), false);
    for (std::size_t f = 0; f < families.size(); ++f) {
        const auto& fam = families[f];
        signatures[f] = familySignature(fam, o);
        bool ok = cache.contains("families") && cache["families"].value(fam.name, "") == signatures[f];
        for (std::size_t s = 0; ok && s < o.scales.size(); ++s) {
            ok = havePrevious[s];
            for (const auto& p : fam.pictures) ok = ok && previous[s].find(p.name) != nullptr;
            for (const auto& pg : previous[s].pages)
                if (ok && pg.family == fam.name) ok = fs::exists(out / scaleFolderName(o.scales[s]) / pg.file);
        }
        reuse[f] = ok;
        report.pictures += static_cast<int>(fam.pictures.size());
        for (const auto& p : fam.pictures) report.frames += p.frames;
    }

    // Rasterise what changed, every picture at every scale, spread over the processors.
    struct Task {
        std::size_t family, picture, scale;
    };
    std::vector<Task> tasks;
    for (std::size_t f = 0; f < families.size(); ++f) {
        if (reuse[f]) continue;
        report.rebaked.push_back(families[f].name);
        for (std::size_t p = 0; p < families[f].pictures.size(); ++p) {
            if (auto w = shapeWarning(families[f].pictures[p]); !w.empty()) report.warnings.push_back(w);
            for (std::size_t s = 0; s < o.scales.size(); ++s) tasks.push_back({f, p, s});
        }
    }
    // frames[scale][family][picture] -> frames
    std::vector<std::vector<std::vector<std::vector<Image>>>> raster(o.scales.size());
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
        AtlasIndex index;
        index.scale = o.scales[s];
        for (std::size_t f = 0; f < families.size(); ++f) {
            const auto& fam = families[f];
            FamilyBake fb;
            if (reuse[f]) {
                std::map<int, int> pageMap;
                for (std::size_t pg = 0; pg < previous[s].pages.size(); ++pg)
                    if (previous[s].pages[pg].family == fam.name) {
                        pageMap[static_cast<int>(pg)] = static_cast<int>(fb.pages.size());
                        fb.pages.push_back(previous[s].pages[pg]);
                    }
                for (const auto& p : fam.pictures) {
                    AtlasPicture pic = *previous[s].find(p.name);
                    for (auto& fr : pic.frames) fr.page = pageMap.at(fr.page);
                    fb.pictures[p.name] = std::move(pic);
                }
            } else {
                for (const auto& stale : previous[s].pages)
                    if (stale.family == fam.name) fs::remove(folder / stale.file);
                fb = packFamily(fam, raster[s][f], o.scales[s], o.pageSize, folder, threads);
                raster[s][f].clear();
            }
            const int base = static_cast<int>(index.pages.size());
            for (auto& pg : fb.pages) index.pages.push_back(pg);
            for (auto& [name, pic] : fb.pictures) {
                for (auto& fr : pic.frames) fr.page += base;
                index.pictures[name] = std::move(pic);
            }
        }
        index.save(folder.string());
        // Pages of families that are gone.
        std::set<std::string> used;
        for (const auto& pg : index.pages) used.insert(pg.file);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".png" && !used.contains(entry.path().filename().string()))
                fs::remove(entry.path());
    }

    nlohmann::json next;
    next["version"] = kBakerVersion;
    for (std::size_t f = 0; f < families.size(); ++f) next["families"][families[f].name] = signatures[f];
    std::ofstream(cacheFile) << next.dump(1) << "\n";

    if (!o.contactSheet.empty() && !o.scales.empty()) {
        const double smallest = *std::min_element(o.scales.begin(), o.scales.end());
        writeContactSheet(families, (out / scaleFolderName(smallest)).string(), o.contactSheet);
    }
    return report;
}

// ---- the contact sheet ---------------------------------------------------------------------------

namespace {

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
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

void writeContactSheet(const std::vector<Family>& families, const std::string& atlasScaleFolder,
                       const std::string& pngFile) {
    const AtlasIndex index = AtlasIndex::load(atlasScaleFolder);
    std::vector<Image> pages;
    for (const auto& pg : index.pages) pages.push_back(readPng((fs::path(atlasScaleFolder) / pg.file).string()));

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
            const double t = std::min({1.0, static_cast<double>(kMaxThumb) / f0.h, static_cast<double>(kMaxThumb) / f0.w});
            const int tw = std::max(1, static_cast<int>(std::lround(f0.w * t)));
            const int th = std::max(1, static_cast<int>(std::lround(f0.h * t)));
            const int n = static_cast<int>(pic->frames.size());
            const int perLine = std::max(1, std::min(n, (kSheetW - 2 * kMargin + kFrameGap) / (tw + kFrameGap)));
            const int lines = (n + perLine - 1) / perLine;
            std::string label = row.name + (n > 1 ? "  [" + std::to_string(n) + "]" : "");
            cairo_text_extents_t ext;
            cairo_text_extents(m, label.c_str(), &ext);
            const int w = std::max(perLine * (tw + kFrameGap) - kFrameGap, static_cast<int>(std::ceil(ext.x_advance)));
            const int h = lines * (th + kFrameGap) - kFrameGap + kLabelH;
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
            const int tw = std::max(1, static_cast<int>(std::lround(f0.w * c.t)));
            const int th = std::max(1, static_cast<int>(std::lround(f0.h * c.t)));
            for (std::size_t i = 0; i < c.pic->frames.size(); ++i) {
                const auto& fr = c.pic->frames[i];
                const int fx = c.x + static_cast<int>(i % c.perLine) * (tw + kFrameGap);
                const int fy = c.y + static_cast<int>(i / c.perLine) * (th + kFrameGap);
                // A checkerboard behind each frame shows what is transparent.
                cairo_save(cr);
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
    fs::create_directories(fs::path(pngFile).parent_path().empty() ? fs::path(".") : fs::path(pngFile).parent_path());
    const auto status = cairo_surface_write_to_png(sheet, pngFile.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw BakeError(pngFile + ": cannot be written");
}

}  // namespace art
