/*
 * Lays text out with pango, records the glyph outlines through cairo as plain steps, and writes
 * such steps as SVG path data. A Shaper keeps one font map, context and drawing target for its
 * whole life, while each request gets a layout of its own that is released before the result is
 * returned. The context's language and the current cairo path are shared state that each request
 * sets again, so a Shaper must serve one request at a time.
 */
#include "tools/labels/shaping.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace labels {

namespace {

bool isHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// Korean is set with breaks at the spaces between words; line breaking by the Unicode rules alone
// would break between any two syllables, so the syllables of a word are joined.
std::string joinHangulWords(const std::string& text) {
    std::string out;
    // Worst case: a syllable and the word joiner take three bytes each in UTF-8, so the text at
    // most doubles.
    out.reserve(text.size() * 2);
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte. For the bytes EA B0 80, len is 3 and
        // the mask 0x0F, leaving 0xA; the two continuation bytes add six bits each and give
        // 0xAC00, the first syllable. The text must be valid UTF-8.
        char32_t c = len == 1 ? lead : lead & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (isHangulSyllable(previous) && isHangulSyllable(c)) out += "\u2060";  // word joiner
        out.append(text, i, len);
        previous = c;
        i += len;
    }
    return out;
}

}  // namespace

Shaper::Shaper() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    // Outlines are scaled freely afterwards, so no hinting: metrics and shapes stay linear in size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // An unbounded target: pango leaves out glyphs that fall outside a bounded one.
    surface_ = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cr_ = cairo_create(surface_);
}

Shaper::~Shaper() {
    // The drawing context and the pango context go before the surface and the font map they were
    // made from.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

// Only families that were found are remembered, so the full font list is searched once for each of
// them. The name must match exactly, including case.
void Shaper::checkFamily(const std::string& family) {
    if (std::find(checked_.begin(), checked_.end(), family) != checked_.end()) return;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(fontMap_, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = family == pango_font_family_get_name(families[i]);
    // Frees only the array; the families in it belong to the font map.
    g_free(families);
    if (!found)
        throw std::runtime_error("the font \"" + family +
                                 "\" is not installed (Debian package fonts-noto-cjk); the label pictures need it");
    checked_.push_back(family);
}

ShapedText Shaper::shape(const ShapeRequest& r) {
    checkFamily(r.family);
    // Set before the layout is created, so that the layout starts out with this language.
    pango_context_set_language(context_, pango_language_from_string(r.language.c_str()));
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, r.family.c_str());
    pango_font_description_set_weight(font, r.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The absolute size is in pango units rather than points, so no screen resolution enters into
    // it: with PANGO_SCALE at 1024, a size of 48 becomes 49152.
    pango_font_description_set_absolute_size(font, r.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (r.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(r.wrapWidth * PANGO_SCALE));
        // Breaks fall only between words, so a single word wider than wrapWidth stays whole and
        // widestLine can exceed the width asked for.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_alignment(layout, r.align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : r.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_CENTER);
    if (r.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(r.lineSpacing));
    if (r.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(r.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        // The layout holds its own reference to the list, so only the local one is dropped here.
        pango_attr_list_unref(attrs);
    }
    const std::string text = r.language == "ko" ? joinHangulWords(r.text) : r.text;
    pango_layout_set_text(layout, text.c_str(), -1);

    ShapedText out;
    out.lines = pango_layout_get_line_count(layout);
    out.baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    for (int i = 0; i < out.lines; ++i) {
        PangoRectangle ink, logical;
        pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(layout, i), &ink, &logical);
        // The logical width is the advance, spaces included, in whole pixels; the ink may be
        // narrower or reach past it.
        out.widestLine = std::max(out.widestLine, static_cast<double>(logical.width));
    }

    cairo_new_path(cr_);
    // Pango puts the layout's top-left corner at the current point, so starting at the origin
    // makes the path's coordinates layout coordinates.
    cairo_move_to(cr_, 0, 0);
    pango_cairo_layout_path(cr_, layout);
    cairo_path_t* path = cairo_copy_path(cr_);
    // header.length counts the header itself as well as its points: 2 for a move or line, 4 for a
    // curve, 1 for a close. The points therefore start at d[1].
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        PathStep step;
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
            case CAIRO_PATH_LINE_TO:
                step.op = d->header.type == CAIRO_PATH_MOVE_TO ? 'M' : 'L';
                step.p[0] = d[1].point.x;
                step.p[1] = d[1].point.y;
                break;
            case CAIRO_PATH_CURVE_TO:
                step.op = 'C';
                for (int k = 0; k < 3; ++k) {
                    step.p[2 * k] = d[1 + k].point.x;
                    step.p[2 * k + 1] = d[1 + k].point.y;
                }
                break;
            case CAIRO_PATH_CLOSE_PATH:
                step.op = 'Z';
                break;
        }
        out.outline.push_back(step);
    }
    cairo_path_destroy(path);
    cairo_new_path(cr_);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    g_object_unref(layout);

    // A lone move (the starting point) draws nothing: a space has no ink.
    const bool inked = std::any_of(out.outline.begin(), out.outline.end(), [](const PathStep& s) { return s.op != 'M'; });
    constexpr double kUnit = PANGO_SCALE;
    // Text without ink returns an empty outline and a zero box, but its line count, baseline and
    // widestLine remain, so a space still reports its advance.
    if (inked && ink.width > 0) out.ink = {ink.x / kUnit, ink.y / kUnit, ink.width / kUnit, ink.height / kUnit};
    else out.outline.clear();
    return out;
}

std::string svgPath(const std::vector<PathStep>& outline, double dx, double dy) {
    std::string d;
    d.reserve(outline.size() * 24);
    char buf[32];
    auto num = [&](double v) {
        // Rounding comes before the zero test, so that -0.04 is caught too: it rounds to -0 and is
        // written as "0".
        double r = std::round(v * 10) / 10;
        if (r == 0) r = 0;  // no "-0"
        std::snprintf(buf, sizeof buf, "%.1f", r);
        std::string s = buf;
        // Whole numbers lose their decimal to keep the path short: "12.0" becomes "12", while
        // "12.5" stays.
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
        return s;
    };
    for (const auto& s : outline) {
        d += s.op;
        const int points = s.op == 'C' ? 3 : s.op == 'Z' ? 0 : 1;
        for (int k = 0; k < points; ++k) {
            if (k) d += ' ';
            // The offset is added before rounding, so each coordinate is rounded just once: 1.04
            // moved by 0.03 is 1.07 and is written as 1.1.
            d += num(s.p[2 * k] + dx);
            d += ',';
            d += num(s.p[2 * k + 1] + dy);
        }
    }
    return d;
}

}  // namespace labels
