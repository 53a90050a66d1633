/*
 * Turns a row of the words table into an SVG picture: white space is cut to the ink, and an
 * outline and perhaps a shadow are added. A label's name leads to its style, which gives the box,
 * the range of sizes and the anchor; fit then has the Shaper lay out the words at falling sizes
 * until they stay inside that box. From the ink of that layout makeLabelPicture works out the
 * picture's size and origin and writes the letter shapes once, to be painted in layers. The style
 * table also decides which label names exist.
 */
#include "tools/labels/label_pictures.h"

#include "core/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace labels {

namespace {

//                              size min  width lines 1-line anchor          reach outline shadow
constexpr LabelStyle kButton{60, 34, 300, 2, true, Anchor::Centre, 0, 0.14, true};
// Starts at 44 px, may shrink to 28, and may use two lines of 220 px when one line does not do.
constexpr LabelStyle kSmallButton{44, 28, 220, 2, true, Anchor::Centre, 0, 0.14, true};
constexpr LabelStyle kTitle{84, 48, 860, 2, true, Anchor::Centre, 0, 0.13, true};
// The titles of the win, game-over and pause boxes sit on the box's ribbon.
constexpr LabelStyle kRibbonTitle{72, 36, 420, 1, true, Anchor::Centre, 0, 0.13, true};
constexpr LabelStyle kPilotName{64, 36, 440, 1, true, Anchor::Centre, 0, 0.14, true};
constexpr LabelStyle kPowerName{52, 30, 420, 2, true, Anchor::Centre, 0, 0.14, true};
// Running text: with one-line-first off, it wraps onto up to four lines at 28 px before any
// shrinking is tried.
constexpr LabelStyle kPowerText{28, 20, 280, 4, false, Anchor::Centre, 0, 0.10, false};
constexpr LabelStyle kPage{44, 28, 820, 5, false, Anchor::Centre, 0, 0.10, false};
constexpr LabelStyle kPopup{46, 28, 640, 4, false, Anchor::Centre, 0, 0.11, false};
// Box captions end just before the number drawn after them (the win, game-over and pause boxes
// draw each number 117 to 157 px right of its caption) and stay within the box's dark panel.
constexpr LabelStyle caption(double reach) { return {42, 26, 300, 1, true, Anchor::Right, reach, 0.14, true}; }
// The language button's caption stands left of the button, with a gap between them.
constexpr LabelStyle kLanguageCaption{48, 28, 320, 1, true, Anchor::Right, -20, 0.14, true};

struct Styled {
    const char* label;
    LabelStyle style;
};

// Every label, in the order of the label table, with the box its words must fit.
constexpr Styled kStyles[] = {
    {"UStart", kButton},
    {"UStore", kButton},
    {"ULanguage", kLanguageCaption},
    {"USettings", kButton},
    {"USelectWorld", kTitle},
    {"UChapterPlay", kButton},
    {"USelectLevel", kTitle},
    {"USelectCharacter", kTitle},
    {"UCharSelect", kButton},
    {"UCharSelected", kButton},
    {"UChar1", kPilotName},
    {"UChar2", kPilotName},
    {"UChar3", kPilotName},
    {"UChar4", kPilotName},
    {"UChar5", kPilotName},
    {"UChar6", kPilotName},
    {"UNotEnoughCandy", kPopup},
    {"UPowerSelect", kSmallButton},
    {"UPowerDeselect", kSmallButton},
    {"UPowerShieldName", kPowerName},
    {"UPowerShieldDes", kPowerText},
    {"UPowerShurName", kPowerName},
    {"UPowerShurDes", kPowerText},
    {"UPowerRocName", kPowerName},
    {"UPowerRocDes", kPowerText},
    {"UPower301Name", kPowerName},
    {"UPower301Des", kPowerText},
    {"UPowerTripName", kPowerName},
    {"UPowerTripDes", kPowerText},
    {"UPowerGrenName", kPowerName},
    {"UPowerGrenDes", kPowerText},
    {"UPowerMassName", kPowerName},
    {"UPowerMassDes", kPowerText},
    {"USelect2Powers", kTitle},
    {"ULevel", caption(137)},
    {"UPause", kRibbonTitle},
    {"UYourScore", caption(143)},
    {"UBestScore", caption(103)},
    {"UGameOver", kRibbonTitle},
    {"UCandies", caption(103)},
    {"UYouWin", kRibbonTitle},
    // The main menu's total stands 35 px right of its caption.
    {"UMenuBestScore", {44, 28, 380, 1, true, Anchor::Right, 21, 0.14, true}},
    {"UCredits", kButton},
    {"UHelp", kButton},
    {"UHelpName", kTitle},
    {"UHelp1", kPage},
    {"UHelp2", kPage},
    {"UHelp4", kPage},
    {"UController", kTitle},
    {"UControllerDes", {52, 30, 820, 3, false, Anchor::Centre, 0, 0.11, false}},
    // The words beyond the labels of the game state.
    {"UPractice", kSmallButton},
    {"UFirePattern", kSmallButton},
    {"UNoDamage", kSmallButton},
    {"UWatch", kSmallButton},
    {"UReplay", kSmallButton},
    {"UReplayOtherVersion", kPopup},
    {"UReplayDamaged", kPopup},
};
// Compares the number of entries only, not their names, so a new label needs an entry here spelled
// just as in the label table.
static_assert(std::size(kStyles) == 50 + kestrava::kWordCount, "every label and word has a style");

// A layout and the size it was made at. The default value, with fits false, stands for "no size in
// the range fits".
struct Fitted {
    ShapedText text;
    double size = 0;
    bool fits = false;
};

// The wrap width is set for one-line styles too; fit turns down a result with more lines than
// allowed. Lines are set closer, at 0.9, only where the style permits several.
ShapeRequest requestFor(const LabelRow& row, const LabelStyle& style, double size) {
    ShapeRequest r;
    r.text = row.text;
    r.family = kLanguages[row.language].family;
    r.language = kLanguages[row.language].code;
    r.bold = true;
    r.size = size;
    r.wrapWidth = style.maxWidth;
    r.align = style.anchor == Anchor::Right ? Align::Right : Align::Centre;
    r.lineSpacing = style.maxLines > 1 ? 0.9 : 1.0;
    return r;
}

// The largest size at which the text fits its box: first on one line (shrinking at most to three
// quarters of the starting size), then on as many lines as the style allows.
Fitted fit(Shaper& shaper, const LabelRow& row, const LabelStyle& style) {
    // Tries sizes in steps of 2 from the largest down, so the first hit is the largest of them.
    // The 1e-9 keeps rounding from skipping the smallest size, and the half pixel below forgives
    // rounding in the measured width.
    auto tryFit = [&](int lines, double smallest) -> Fitted {
        for (double size = style.size; size >= smallest - 1e-9; size -= 2) {
            Fitted f{shaper.shape(requestFor(row, style, size)), size, true};
            if (f.text.lines <= lines && f.text.widestLine <= style.maxWidth + 0.5) return f;
        }
        return {};
    };
    if (style.oneLineFirst && style.maxLines > 1) {
        // For kButton the one-line limit is max(34, 45) = 45, so 60, 58 and so on down to 46 are
        // tried. A text that fits one line at 46 is taken, even if two lines would fit at 60.
        if (auto f = tryFit(1, std::max(style.minSize, style.size * 0.75)); f.fits) return f;
    }
    if (auto f = tryFit(style.maxLines, style.minSize); f.fits) return f;
    // Nothing fitted: the words are still shaped at the smallest size, and fits = false lets the
    // caller warn. Such a picture can be larger than its box.
    return {shaper.shape(requestFor(row, style, style.minSize)), style.minSize, false};
}

// One decimal at most, without a trailing ".0": 16.8 stays "16.8" and 4.0 becomes "4", which keeps
// the SVG short.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(v * 10) / 10);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

}  // namespace

// Null for an unknown name. Otherwise the pointer leads into the constant table and stays valid
// for the whole run.
const LabelStyle* styleOf(std::string_view label) {
    for (const auto& s : kStyles)
        if (label == s.label) return &s.style;
    return nullptr;
}

bool isLabelName(std::string_view label) { return styleOf(label) != nullptr; }

LabelPicture makeLabelPicture(Shaper& shaper, const LabelRow& row) {
    // The row's label must be one that isLabelName accepts, as the pointer is used without a test.
    const LabelStyle& style = *styleOf(row.label);
    Fitted f = fit(shaper, row, style);
    // The outline grows with the letters but is at least 2 px. For kButton at 60 it is 8.4, the
    // shadow drop is 3.6 rounded to 4, and pad is 9 + 2 = 11.
    const double outline = std::max(2.0, style.outline * f.size);
    const double shadowDrop = style.shadow ? std::round(f.size * 0.06) : 0;
    const double pad = std::ceil(outline) + 2;
    const Box& ink = f.text.ink;

    LabelPicture pic;
    pic.name = "sLabel" + std::to_string(row.number);
    pic.width = static_cast<int>(std::ceil(ink.w + 2 * pad));
    // The shadow falls straight down, so it adds to the height only. Ink of 200 x 50 with the
    // numbers above gives a picture of 222 x 76.
    pic.height = static_cast<int>(std::ceil(ink.h + 2 * pad + shadowDrop));
    pic.fontSize = f.size;
    pic.lines = f.text.lines;
    pic.fits = f.fits;
    // Moves the ink's top left corner, which need not be at 0, to (pad, pad).
    const double dx = pad - ink.x, dy = pad - ink.y;
    if (style.anchor == Anchor::Centre) {
        pic.originX = std::round((pad + ink.w / 2) * 2) / 2;
    } else {
        // The words end reach px to the right of the origin. With a pad of 8, ink 200 wide and
        // reach 137, the origin is at 71; a negative reach puts it beyond the end of the words,
        // which leaves a gap. Rounded to half pixels, as are the centred ones.
        pic.originX = std::round((pad + ink.w - style.reach) * 2) / 2;
    }
    // The middle of the ink alone; the shadow is left out so that it does not shift the words.
    pic.originY = std::round((pad + ink.h / 2) * 2) / 2;

    const std::string d = svgPath(f.text.outline, dx, dy);
    const std::string w = std::to_string(pic.width), h = std::to_string(pic.height);
    std::string svg;
    svg.reserve(d.size() + 1024);
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // XML forbids two hyphens in a row inside a comment; the label names in kStyles have none, and
    // new ones must not either.
    svg += "<!-- " + std::string(kLanguages[row.language].code) + " " + row.label + ": generated from assets/labels.tsv by tools/labels -->\n";
    svg += "<defs><path id=\"t\" d=\"" + d + "\"/></defs>\n";
    // A stroke lies half inside and half outside the path, so it is twice as wide as the outline
    // that should show. The fill painted last covers the inner half.
    const std::string stroke = "stroke-width=\"" + fmt(2 * outline) + "\" stroke-linejoin=\"round\"";
    // Later layers cover earlier ones, so the order must be shadow, outline, fill. Styles without
    // a shadow have a drop of 0 and skip this layer.
    if (shadowDrop > 0)
        svg += "<use xlink:href=\"#t\" transform=\"translate(0 " + fmt(shadowDrop) +
               ")\" fill=\"#000\" stroke=\"#000\" " + stroke + " opacity=\"0.35\"/>\n";
    svg += "<use xlink:href=\"#t\" fill=\"" + std::string(kTextOutline) + "\" stroke=\"" + kTextOutline + "\" " + stroke + "/>\n";
    svg += "<use xlink:href=\"#t\" fill=\"" + std::string(kTextFill) + "\"/>\n";
    svg += "</svg>\n";
    pic.svg = std::move(svg);
    return pic;
}

}  // namespace labels
