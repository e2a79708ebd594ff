/*
 * Paints the face's keys, lamps, labels and value windows with cairo, building on the shape, fill
 * and caption helpers of draw.h and the palette colours. faceKey is shadowedKey with fixed
 * graphite colours for each state, and shadowedKey lays a translucent black shadow before raising
 * the key body over it. lamp and keyLabel both paint their optional mint glow first, so the lamp
 * body or the text lands on top of it.
 */
#include "resources/generator/face_keys.h"

#include <cmath>

namespace tapestrine::imagegen {

using namespace palette;

void shadowedKey(cairo_t* cr, double x, double y, double w, double h, double radius, double lift, Rgba top,
                 Rgba bottom) {
    // The shadow starts one pixel down and is half a pixel narrower at each side; with lift 0 the
    // body ends at y + h - 1, leaving a one-pixel dark edge at y + h, while a lift of 1 brings the
    // body down to cover it.
    roundedRect(cr, x + 0.5, y + 1, w - 1, h - 1, radius);
    setColour(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    raisedBox(cr, x, y + lift, w, h - 1, radius, top, bottom);
}

void faceKey(cairo_t* cr, double x, double y, double w, double h, bool pressed, double radius) {
    // Pressed keys drop by one pixel, hiding the shadow's foot, and switch to a darker top and
    // bottom pair.
    shadowedKey(cr, x, y, w, h, radius, pressed ? 1 : 0, pressed ? Rgba{52, 57, 63} : Rgba{84, 91, 100},
                pressed ? Rgba{38, 41, 46} : Rgba{50, 54, 60});
}

void lamp(cairo_t* cr, double cx, double cy, double w, double h, bool lit) {
    if (lit) {
        // The glow's radius is 1.2 times the longer side, e.g. 14.4 for a 12 x 3 lamp, fading from
        // the bright accent at alpha 0.45 to transparent; it is drawn first so the body covers its
        // centre.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(w, h) * 1.2);
        cairo_pattern_add_color_stop_rgba(glow, 0, kAccentGlow.r / 255.0, kAccentGlow.g / 255.0, kAccentGlow.b / 255.0,
                                          0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, std::max(w, h) * 1.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    // Half the shorter side as radius makes the ends fully round, e.g. 1.5 for a 3-pixel-high
    // lamp.
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, std::min(w, h) / 2);
    if (lit) {
        fillVertical(cr, cy - h / 2, cy + h / 2, {214, 250, 232}, kAccent);
    } else {
        setColour(cr, kLampOff);
        cairo_fill(cr);
    }
    // This path lies half a pixel outside the body, so the 1-pixel stroke runs just around the
    // body instead of over its edge.
    roundedRect(cr, cx - w / 2 - 0.5, cy - h / 2 - 0.5, w + 1, h + 1, std::min(w, h) / 2 + 0.5);
    setColour(cr, {0, 0, 0}, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void keyLabel(cairo_t* cr, const char* text, double cx, double cy, double width, bool on, double size) {
    // The same fitted size drives both the glow's reach and the caption, so the glow matches the
    // text as drawn.
    const double fitted = fittedSize(cr, text, size, width);
    if (on) {
        // The glow reaches 4 pixels past half the text's width (2 here and 2 in the radius), e.g.
        // radius 14 for a 20-pixel label.
        const double half = textWidth(cr, text, fitted) / 2 + 2;
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, half + 2);
        cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, half + 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    caption(cr, text, cx, cy, fitted, labelColour(on));
}

void valueWindow(cairo_t* cr, double x, double y, double w, double h) {
    sunkenBox(cr, x, y, w, h, 2.5, {20, 24, 25});
}

}  // namespace tapestrine::imagegen
