/*
 * Paints label pictures and number fonts onto one PNG, so that a person can check them by eye. The
 * sheet is measured first and painted second, because a cairo surface needs its size when it is
 * made; both passes use rowHeight and the same constants and must stay in step. Pictures are
 * rendered from their SVG text by librsvg, captions are set by Pango, and a y position runs down
 * the sheet from row to row. What is missing, shared between labels or too long for its box is
 * marked in the cell.
 */
#include "tools/labels/contact_sheet.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/labels.h"

namespace labels {

namespace {

// Pixels on the sheet. A cell of kCell holds a picture at most kCell - 16 wide, which leaves 8 on
// either side; kCaption is the strip under the picture.
constexpr double kMargin = 20, kNameColumn = 250, kCell = 300, kHeader = 56, kCaption = 26;
constexpr double kMaxScale = 0.5;  // pictures are shown at most at half size, as on a 480 x 720 window

// Draws one text with its top left corner at (x, y). The colour stays set on the context
// afterwards, so later drawing has to choose its own.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, double r, double g, double b,
          bool bold = false) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Noto Sans CJK JP");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels times PANGO_SCALE and does not depend on the screen's
    // resolution, so the layout numbers hold everywhere.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout took its own copy of the description, so this one can go at once.
    pango_font_description_free(font);
    pango_layout_set_text(layout, s.c_str(), -1);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Renders an SVG document scaled into the rectangle.
void drawSvg(cairo_t* cr, const std::string& svg, double x, double y, double w, double h) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        // The message belongs to the GError, so it is copied into a string before the error is
        // freed.
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error("a generated picture does not parse: " + why);
    }
    const RsvgRectangle viewport{x, y, w, h};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    g_object_unref(handle);
}

// Height of one label's row, set by its tallest picture after scaling. A picture 710 wide and 200
// high is scaled by 284 / 710 = 0.4 to 80, which gives a row of 80 + 26 + 16 = 122. The floor of
// 30 leaves room for the MISSING text when a label has no pictures. The scale formula must match
// the one used for drawing.
double rowHeight(const SheetInput& in, const kestrava::LabelPictures& label) {
    double tallest = 0;
    for (int lang = 0; lang < kestrava::kLanguageCount; ++lang) {
        auto it = in.pictures.find(label.picture[static_cast<std::size_t>(lang)]);
        if (it == in.pictures.end()) continue;
        const auto& p = it->second;
        const double s = std::min(kMaxScale, (kCell - 16) / p.width);
        tallest = std::max(tallest, p.height * s);
    }
    return std::max(tallest, 30.0) + kCaption + 16;
}

}  // namespace

void writeContactSheet(const SheetInput& in, const std::string& pngFile, int firstLabel, int lastLabel) {
    const auto table = kestrava::everyLabel();
    const int count = static_cast<int>(table.size());
    // A negative or too large end means the end of the table. That leaves lastLabel at 0 or more,
    // so the clamp on the next line has a valid range.
    if (lastLabel < 0 || lastLabel > count) lastLabel = count;
    firstLabel = std::clamp(firstLabel, 0, lastLabel);
    const bool withFonts = lastLabel == count;

    double height = kMargin + kHeader;
    for (int i = firstLabel; i < lastLabel; ++i) height += rowHeight(in, table[static_cast<std::size_t>(i)]);
    double fontRow = 0;
    for (const auto& f : in.fonts) fontRow = std::max(fontRow, f.frameHeight * kMaxScale);
    // The 50 is the 10 above and the 40 below the top of the fonts' heading when it is drawn; each
    // font then takes fontRow + 20, also as in the drawing loop.
    if (withFonts) height += 50 + in.fonts.size() * (fontRow + 20);
    height += kMargin;
    const double width = kMargin * 2 + kNameColumn + kCell * kestrava::kLanguageCount;

    // cairo gives back a surface in an error state rather than null, for instance when the size is
    // too large. Drawing on it does nothing, and the error comes out as the status of the PNG
    // write.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.23, 0.27, 0.34);
    cairo_paint(cr);

    for (int lang = 0; lang < kestrava::kLanguageCount; ++lang)
        text(cr, std::to_string(lang) + "  " + kLanguages[lang].name, kMargin + kNameColumn + lang * kCell + 10,
             kMargin + 12, 22, 1, 1, 1, true);

    double y = kMargin + kHeader;
    for (int i = firstLabel; i < lastLabel; ++i) {
        const auto& label = table[static_cast<std::size_t>(i)];
        const double h = rowHeight(in, label);
        // Odd and even rows get different shades; the box is 4 shorter than the row, which leaves
        // a gap between neighbours.
        cairo_set_source_rgb(cr, i % 2 ? 0.36 : 0.40, i % 2 ? 0.42 : 0.46, i % 2 ? 0.52 : 0.56);
        cairo_rectangle(cr, kMargin, y, width - 2 * kMargin, h - 4);
        cairo_fill(cr);
        text(cr, label.name, kMargin + 8, y + 8, 18, 1, 0.93, 0.6, true);
        for (int lang = 0; lang < kestrava::kLanguageCount; ++lang) {
            const int number = label.picture[static_cast<std::size_t>(lang)];
            const double cx = kMargin + kNameColumn + lang * kCell;
            auto pic = in.pictures.find(number);
            auto row = in.rows.find(number);
            std::string caption = std::to_string(number);
            // The words table has one row per number. When that row is filed under another
            // language or label, the caption says whose picture is shown here.
            if (row != in.rows.end() && (row->second.language != lang || row->second.label != label.name))
                caption += "  shared (" + std::string(kLanguages[row->second.language].code) + " " + row->second.label + ")";
            if (pic == in.pictures.end()) {
                text(cr, "MISSING " + caption, cx + 10, y + 10, 18, 1, 0.3, 0.3, true);
                continue;
            }
            const auto& p = pic->second;
            const double s = std::min(kMaxScale, (kCell - 16) / p.width);
            // Centres the picture in its cell: 400 wide at scale 0.5 is 200, so it starts 50 px
            // in.
            const double px = cx + (kCell - p.width * s) / 2, py = y + 8;
            drawSvg(cr, p.svg, px, py, p.width * s, p.height * s);
            // The picture's origin, where the game places it.
            cairo_set_source_rgba(cr, 1, 0.25, 0.25, 0.9);
            cairo_set_line_width(cr, 1.5);
            // The origin is in picture pixels, so it takes the same scale and offset as the
            // picture; the small cross marks it.
            const double ox = px + p.originX * s, oy = py + p.originY * s;
            cairo_move_to(cr, ox - 5, oy);
            cairo_line_to(cr, ox + 5, oy);
            cairo_move_to(cr, ox, oy - 5);
            cairo_line_to(cr, ox, oy + 5);
            cairo_stroke(cr);
            if (!p.fits) caption += "  TOO LONG";
            // y + h - kCaption - 8 is y + 8 plus the tallest picture's height, so the captions of
            // a row share one line just below that picture.
            text(cr, caption, cx + 10, y + h - kCaption - 8, 13, p.fits ? 0.85 : 1, p.fits ? 0.9 : 0.3, p.fits ? 1 : 0.3);
        }
        y += h;
    }

    if (withFonts) {
        y += 10;
        text(cr, "Number fonts (glyphs \"" + std::string(kGlyphs) + "\"), drawn from their glyph pictures", kMargin + 8, y,
             20, 1, 1, 1, true);
        y += 40;
        const std::string sample = "0123456789 -/:x+ 1-5 12:30 x3 +25";
        for (const auto& f : in.fonts) {
            text(cr, f.name, kMargin + 8, y + 8, 18, 1, 0.93, 0.6, true);
            const double s = kMaxScale;
            double pen = kMargin + kNameColumn;
            const int glyphCount = static_cast<int>(std::strlen(kGlyphs));
            for (char c : sample) {
                const char* at = std::strchr(kGlyphs, c);
                // Characters of the sample that the fonts have no glyph for are left out and take
                // up no space.
                if (!at) continue;
                const int k = static_cast<int>(at - kGlyphs);
                // Shows glyph k by clipping to one frame and drawing the whole strip k frames
                // further left. With frames 80 wide at half scale, glyph 3 puts the strip's start
                // 120 px left of the clip. The restore lifts the clip, which would otherwise hide
                // the next glyph.
                cairo_save(cr);
                const double left = pen - f.originX * s;
                cairo_rectangle(cr, left, y, f.frameWidth * s, f.frameHeight * s);
                cairo_clip(cr);
                drawSvg(cr, f.svg, left - k * f.frameWidth * s, y, glyphCount * f.frameWidth * s, f.frameHeight * s);
                cairo_restore(cr);
                // Moves on by the glyph's own advance and not by the frame width, so the sample
                // shows the spacing the metrics give.
                pen += f.advance[static_cast<std::size_t>(k)] * s;
            }
            // The text box the metrics promise: top, digit band, height.
            cairo_set_source_rgba(cr, 1, 0.25, 0.25, 0.7);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, kMargin + kNameColumn, y + f.digitTop * s, pen - kMargin - kNameColumn, f.digitHeight * s);
            cairo_stroke(cr);
            y += fontRow + 20;
        }
    }

    cairo_destroy(cr);
    const auto status = cairo_surface_write_to_png(surface, pngFile.c_str());
    // Released before the status is tested, so the throw below does not leak it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(pngFile + ": cannot be written");
}

}  // namespace labels
