// The graph view's images and the labels of the display's two views: the graph background, the
// zoom legend under it, the zoom key and the vertical edit-row label.
#include <cstdio>

#include "resources/generator/lcd_pixels.h"
#include "resources/generator/painters.h"
#include "resources/tap_graph_grid.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

// Three modes of 73 rows in two colours: the axis at x 1, a solid top line; per mode its solid base
// lines and its dotted guides (one dark pixel in eight, in line with the axis).
void graphBackground(Image& img) {
    struct Mode {
        std::vector<int> solid, dotted;
    };
    const Mode modes[3] = {{{70}, {18, 35, 52}}, {{35, 70}, {18, 52}}, {{35, 70}, {9, 18, 52, 62}}};
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    for (int m = 0; m < 3; ++m) {
        const int top = 73 * m;
        img.fillRect(1, top, 1, 73, kLcdInk);
        img.fillRect(1, top, img.width() - 1, 1, kLcdInk);
        for (int y : modes[m].solid) img.fillRect(1, top + y, img.width() - 1, 1, kLcdInk);
        for (int y : modes[m].dotted) {
            for (int x = 1; x < img.width(); x += 8) img.setPixel(x, top + y, kLcdInk);
        }
    }
}

// The graph's time grid as the graph control draws it, by zoom step (1-19); the legend labels the
// same columns.
std::vector<int> gridColumns(int zoom) {
    const resources::GridColumns grid = resources::gridColumnsForZoom(zoom);
    return std::vector<int>(grid.offsets, grid.offsets + grid.count);
}

struct ZoomRange {
    const char* name;  // on the zoom key
    const char* unit;  // at the legend's left end
    double span;       // in the unit
};

// Raw zoom steps 0-18: milliseconds, one beat, 1-11 bars, and 8000 ms again.
const ZoomRange kZoomRanges[19] = {
    {"100MS", "MS", 100},   {"500MS", "MS", 500},   {"1000MS", "MS", 1000}, {"2000MS", "MS", 2000},
    {"4000MS", "MS", 4000}, {"8000MS", "MS", 8000}, {"1 BEAT", "BEAT", 1},  {"1 BAR", "BAR", 1},
    {"2 BARS", "BAR", 2},   {"3 BARS", "BAR", 3},   {"4 BARS", "BAR", 4},   {"5 BARS", "BAR", 5},
    {"6 BARS", "BAR", 6},   {"7 BARS", "BAR", 7},   {"8 BARS", "BAR", 8},   {"9 BARS", "BAR", 9},
    {"10 BARS", "BAR", 10}, {"11 BARS", "BAR", 11}, {"8000MS", "MS", 8000},
};

// A column's value without trailing zeros, and without the leading zero of a fraction.
std::string columnLabel(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.3f", v);
    std::string t = s;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    return t;
}

void zoomLegend(Image& img) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    for (int z = 0; z < img.frames(); ++z) {
        const FrameBox b = img.frame(z);
        const ZoomRange& r = kZoomRanges[z];
        drawPixelText(img, b.x + 2, b.y, r.unit);
        const std::vector<int> columns = gridColumns(z < 1 ? 1 : z);
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string label = columnLabel(r.span * double(c + 1) / double(columns.size()));
            const int w = pixelTextWidth(label);
            const int x = std::min(columns[c] - w / 2, b.w - w);
            drawPixelText(img, b.x + x, b.y, label);
        }
    }
}

// The zoom key: the range on the digit row, the legend ZOOM below it between the steppers.
void zoomButton(Image& img) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    for (int z = 0; z < img.frames(); ++z) {
        const FrameBox b = img.frame(z);
        centredText(img, {b.x, b.y, b.w, 7}, kZoomRanges[z].name, kLcdInk);
        centredText(img, {b.x, b.y + 11, b.w, 7}, "ZOOM", kLcdInk);
    }
}

// The edit rows' names, read from the bottom up; frames 11-21 show them inverted for the graph view.
void editRowLabel(Image& img) {
    const char* rows[11] = {"TAP GAIN",   "TAP WIDTH", "TAP BAL",   "FLT FREQ",   "FLT RESO",  "FLT GAIN",
                            "MOD SOURCE", "MOD DEPTH", "TAP DRIVE", "TAP REVERB", "TAP FB AMT"};
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        const bool graph = k >= 11;
        const std::string name = rows[k % 11];
        img.fillRect(b.x, b.y, b.w, b.h, kLcdFace);
        if (graph) img.fillRect(b.x + 2, b.y, b.w - 4, b.h, kLcdInk);
        const Rgba ink = graph ? kLcdFace : kLcdInk;
        // A glyph's top row becomes its left column; the text runs upward from the middle out.
        const int length = pixelTextWidth(name);
        const int bottom = b.y + (b.h + length) / 2 - 1;
        for (size_t i = 0; i < name.size(); ++i) {
            const Glyph5x7* g = glyph5x7(name[i]);
            if (!g) continue;
            for (int gy = 0; gy < 7; ++gy) {
                for (int gx = 0; gx < 5; ++gx) {
                    if (inked(*g, gx, gy)) img.setPixel(b.x + 5 + gy, bottom - int(i) * 6 - gx, ink);
                }
            }
        }
    }
}

}  // namespace

void registerLcdGraphPainters() {
    registerPainter(kImageGraphBackground, graphBackground);
    registerPainter(kImageZoomLegend, zoomLegend);
    registerPainter(kImageZoomButton, zoomButton);
    registerPainter(kImageEditRowLabel, editRowLabel);
}

}  // namespace tapestrine::imagegen
