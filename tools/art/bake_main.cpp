// kestrava-bake-art: turns the SVG art into texture atlases and a contact sheet at build time.
//   kestrava-bake-art --art assets/art [--art MORE]... --out build/assets/atlas [--contact-sheet FILE]
//                     [--scales 0.5,1.0] [--page-size 2048]
// Exit status 1 with a message naming the file when the art is broken; 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "atlas/atlas_index.h"
#include "tools/art/baker.h"

// Reads the arguments as pairs of flag and value, checks them together, lets art::bake do the work
// and prints its report.
int main(int argc, char** argv) {
    art::BakeOptions o;
    // Returns the exit status as well as printing, so that each bad argument can be answered with
    // return usage().
    auto usage = [] {
        std::cerr << "usage: kestrava-bake-art --art DIR [--art DIR]... --out DIR [--contact-sheet FILE] [--scales 0.5,1.0] "
                     "[--page-size N] [--threads N]\n";
        return 2;
    };
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Every flag takes a value, so a flag standing last is an error.
            if (i + 1 >= argc) return usage();
            const std::string v = argv[++i];
            // The first folder is the main one, whose pages.json decides the page groups; later
            // ones only add families.
            if (a == "--art" && o.artFolder.empty()) o.artFolder = v;
            else if (a == "--art") o.extraArtFolders.push_back(v);
            else if (a == "--out") o.outFolder = v;
            else if (a == "--contact-sheet") o.contactSheet = v;
            else if (a == "--page-size") o.pageSize = std::stoi(v);
            else if (a == "--threads") o.threads = std::stoi(v);
            else if (a == "--scales") {
                // The given list replaces the default scales instead of adding to them.
                o.scales.clear();
                std::stringstream s(v);
                for (std::string part; std::getline(s, part, ',');) o.scales.push_back(std::stod(part));
            } else return usage();
        }
    } catch (const std::exception&) {
        // stoi and stod throw on text that is no number or is out of range, which counts as a bad
        // argument.
        return usage();
    }
    // A page size of 63 is refused, 64 is accepted.
    if (o.artFolder.empty() || o.outFolder.empty() || o.scales.empty() || o.pageSize < 64) return usage();

    const auto start = std::chrono::steady_clock::now();
    try {
        const auto report = art::bake(o);
        for (const auto& w : report.warnings) std::cerr << "kestrava-bake-art: warning: " << w << "\n";
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("kestrava-bake-art: %d pictures (%d frames) in %d families; re-baked %zu families in %.2f s\n",
                    report.pictures, report.frames, report.families, report.rebaked.size(), secs);
        // The pages of each scale by group, fullest first: "0.5: 24 pages: play 1 (81 %), ...".
        for (double scale : o.scales) {
            std::vector<const art::BakeReport::Layout*> rows;
            int pages = 0;
            for (const auto& l : report.layout)
                if (l.scale == scale) {
                    // Points into report.layout, which must not change while rows is in use.
                    rows.push_back(&l);
                    pages += l.pages;
                }
            // Stable, so groups that are equally full stay in the bake's order.
            std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->fill > b->fill; });
            std::printf("kestrava-bake-art: %s: %d pages:", art::scaleFolderName(scale).c_str(), pages);
            // The fill is counted in whole pages, not per page, so a group filling two and a half
            // pages shows 250 %.
            for (std::size_t i = 0; i < rows.size(); ++i)
                std::printf("%s %s %d (%.0f %%)", i ? "," : "", rows[i]->group.c_str(), rows[i]->pages, rows[i]->fill * 100);
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::cerr << "kestrava-bake-art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
