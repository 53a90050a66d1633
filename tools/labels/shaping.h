// Text turned into outlines at build time: pango lays the text out with Noto Sans CJK, cairo hands
// back the glyph outlines as a path. The pictures keep only the outlines, so neither the art baker
// nor the game needs a font.
#pragma once

#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace labels {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// One step of an outline: M(ove), L(ine), C(urve: three points), Z (close).
struct PathStep {
    char op = 'M';
    double p[6] = {0, 0, 0, 0, 0, 0};
};

struct ShapedText {
    std::vector<PathStep> outline;  // in layout pixels: (0, 0) is the layout's top-left corner
    Box ink;                        // the outline's extent
    double widestLine = 0;          // the widest line's advance
    double baseline = 0;            // the first line's baseline below the layout's top
    int lines = 0;
};

enum class Align { Left, Centre, Right };

struct ShapeRequest {
    std::string text;        // UTF-8; '\n' breaks a line
    std::string family;      // "Noto Sans CJK JP"
    std::string language;    // "ja": guides line breaking and the choice of glyph forms
    bool bold = true;
    double size = 48;        // pixels per em
    double wrapWidth = 0;    // lines wrap between words at this width; 0 keeps them whole
    Align align = Align::Centre;
    double lineSpacing = 1.0;  // share of the font's own line height
    double letterSpacing = 0;  // pixels added after every character
};

class Shaper {
public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // Throws std::runtime_error when the family is not installed (pango would quietly substitute).
    ShapedText shape(const ShapeRequest& r);

private:
    void checkFamily(const std::string& family);

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<std::string> checked_;
};

// SVG path data of the outline moved by (dx, dy), one decimal place.
std::string svgPath(const std::vector<PathStep>& outline, double dx, double dy);

}  // namespace labels
