// kestrava-icon: the game's icon made from its own art: the ship's picture on a rounded patch of
// sky, written as a square SVG and rendered from that SVG to PNGs of the sizes asked.
//   kestrava-icon --ship assets/art/player/sPlayer1.svg --svg OUT.svg [--png SIZE:FILE]...
// Exit status 1 with a message naming the file when the ship cannot be read or drawn; 2 on bad
// arguments.
#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/decimal.h"
#include "tools/art/baker.h"
#include "tools/art/image.h"

namespace {

constexpr double kSide = 256;      // the icon's own square
constexpr double kShipRoom = 0.8;  // of the side, the ship's longer edge

std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The SVG's size in its own pixels.
std::pair<double, double> sizeOf(const std::string& file) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!h) {
        const std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error(file + ": not a valid SVG: " + why);
    }
    double w = 0, h2 = 0;
    const bool known = rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &h2);
    g_object_unref(h);
    if (!known || w <= 0 || h2 <= 0) throw std::runtime_error(file + ": gives no width and height");
    return {w, h2};
}

// The ship's SVG as an element of the icon's: its XML declaration and doctype left out.
std::string asElement(std::string svg) {
    for (const char* head : {"<?xml", "<!DOCTYPE"}) {
        if (const auto at = svg.find(head); at != std::string::npos) {
            const auto end = svg.find('>', at);
            if (end != std::string::npos) svg.erase(at, end - at + 1);
        }
    }
    return svg;
}

std::string iconSvg(const std::string& shipFile) {
    const auto [w, h] = sizeOf(shipFile);
    const double scale = kSide * kShipRoom / std::max(w, h);
    const double x = (kSide - w * scale) / 2, y = (kSide - h * scale) / 2;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "<defs><linearGradient id=\"kestravaSky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        << "<stop offset=\"0\" stop-color=\"#ffe08a\"/><stop offset=\"1\" stop-color=\"#ff7f50\"/>"
        << "</linearGradient></defs>\n"
        << "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"url(#kestravaSky)\"/>\n"
        << "<ellipse cx=\"70\" cy=\"196\" rx=\"52\" ry=\"18\" fill=\"#ffffff\" opacity=\"0.55\"/>\n"
        << "<ellipse cx=\"196\" cy=\"66\" rx=\"40\" ry=\"13\" fill=\"#ffffff\" opacity=\"0.45\"/>\n"
        << "<g transform=\"translate(" << engine::writeDecimal(x) << "," << engine::writeDecimal(y) << ") scale("
        << engine::writeDecimal(scale) << ")\">\n"
        << asElement(readText(shipFile)) << "\n</g>\n</svg>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string ship, svgOut;
    std::vector<std::pair<int, std::string>> pngs;
    auto usage = [] {
        std::cerr << "usage: kestrava-icon --ship SHIP.svg --svg OUT.svg [--png SIZE:FILE]...\n";
        return 2;
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--ship") ship = v;
        else if (a == "--svg") svgOut = v;
        else if (a == "--png") {
            const auto colon = v.find(':');
            if (colon == std::string::npos) return usage();
            int size = 0;
            try {
                size = std::stoi(v.substr(0, colon));
            } catch (const std::exception&) {
                return usage();
            }
            if (size < 16 || size > 1024) return usage();
            pngs.push_back({size, v.substr(colon + 1)});
        } else return usage();
    }
    if (argc % 2 == 0 || ship.empty() || svgOut.empty()) return usage();
    try {
        const std::filesystem::path out(svgOut);
        if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
        std::ofstream file(svgOut, std::ios::binary);
        file << iconSvg(ship);
        file.close();
        if (!file) throw std::runtime_error(svgOut + ": cannot be written");
        art::PictureRow row;
        row.name = "icon";
        row.svg = svgOut;
        row.width = row.height = kSide;
        for (const auto& [size, file] : pngs) {
            const std::filesystem::path p(file);
            if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
            art::writePng(art::rasterise(row, size / kSide).at(0), file);
        }
    } catch (const std::exception& e) {
        std::cerr << "kestrava-icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
