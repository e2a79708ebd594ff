// The preset row's buttons along the bottom edge: three rows each (normal, hover, pressed; the hints
// switch off, hover, on), the rocker five (idle, hover minus, hover plus, pressed minus, pressed plus).
#include <cmath>

#include "resources/generator/face_keys.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

// Row colours: normal grey, hover light, pressed (or on) mint.
Rgba rowColour(int row) {
    const Rgba colours[3] = {kCaptionDim, {226, 232, 236}, kAccentGlow};
    return colours[row];
}

void arrowIcon(cairo_t* cr, double w, double h, bool up, Rgba c) {
    const double cx = w / 2.0;
    setColour(cr, c);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The tray.
    cairo_move_to(cr, 1.5, h - 5);
    cairo_line_to(cr, 1.5, h - 2);
    cairo_line_to(cr, w - 1.5, h - 2);
    cairo_line_to(cr, w - 1.5, h - 5);
    cairo_stroke(cr);
    // The arrow: out of the tray (load) or into it (save).
    const double tip = up ? 1.5 : h - 5, tail = up ? h - 5 : 1.5, dir = up ? 1 : -1;
    cairo_move_to(cr, cx, tail);
    cairo_line_to(cr, cx, tip);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 3, tip + 3 * dir);
    cairo_line_to(cr, cx, tip);
    cairo_line_to(cr, cx + 3, tip + 3 * dir);
    cairo_stroke(cr);
}

void fileButton(Image& img, bool load) {
    img.eachFrame([load](cairo_t* cr, int w, int h, int row) { arrowIcon(cr, w, h, load, rowColour(row)); });
}

void wordButton(Image& img, const char* word) {
    img.eachFrame([word](cairo_t* cr, int w, int h, int row) {
        caption(cr, word, w / 2.0, h / 2.0, fittedSize(cr, word, 8, w - 2), rowColour(row));
    });
}

// A sign in a ring: the manual's question mark, the hints' i.
void ringButton(Image& img, const char* sign) {
    img.eachFrame([sign](cairo_t* cr, int w, int h, int row) {
        const double r = std::min(w, h) / 2.0 - 1.5;
        cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * M_PI);
        setColour(cr, rowColour(row));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        caption(cr, sign, w / 2.0, h / 2.0, r * 1.25, rowColour(row));
    });
}

void rocker(Image& img) {
    img.eachFrame([](cairo_t* cr, int w, int h, int row) {
        // Rows: 0 idle, 1 hover minus, 2 hover plus, 3 pressed minus, 4 pressed plus.
        const int side = row == 0 ? 0 : (row % 2 == 1 ? -1 : 1);
        const bool pressed = row >= 3;
        faceKey(cr, 0.5, 0.5, w - 1, h - 1, false, 3);
        if (side != 0) {
            cairo_save(cr);
            cairo_rectangle(cr, side < 0 ? 0 : w / 2.0, 0, w / 2.0, h);
            cairo_clip(cr);
            faceKey(cr, 0.5, 0.5, w - 1, h - 1, pressed, 3);
            cairo_restore(cr);
        }
        for (int s : {-1, 1}) {
            const double cx = w / 2.0 + s * w / 4.0, cy = h / 2.0 - 0.5 + (pressed && s == side ? 1 : 0);
            cairo_move_to(cr, cx - 2 * s, cy - 3.5);
            cairo_line_to(cr, cx + 2.5 * s, cy);
            cairo_line_to(cr, cx - 2 * s, cy + 3.5);
            cairo_close_path(cr);
            setColour(cr, s != side ? kCaptionDim : (pressed ? kAccentGlow : Rgba{226, 232, 236}));
            cairo_fill(cr);
        }
        cairo_move_to(cr, w / 2.0, 3);
        cairo_line_to(cr, w / 2.0, h - 4);
        setColour(cr, {0, 0, 0}, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

}  // namespace

void registerPresetRowPainters() {
    registerPainter(kImagePresetLoad, [](Image& i) { fileButton(i, true); });
    registerPainter(kImagePresetSave, [](Image& i) { fileButton(i, false); });
    registerPainter(kImageDefaultBank, [](Image& i) { wordButton(i, "BANK"); });
    registerPainter(kImageDefaultPreset, [](Image& i) { wordButton(i, "PRESET"); });
    registerPainter(kImageManual, [](Image& i) { ringButton(i, "?"); });
    registerPainter(kImageHintsSwitch, [](Image& i) { ringButton(i, "i"); });
    registerPainter(kImagePresetRocker, rocker);
}

}  // namespace tapestrine::imagegen
