// The rotary knob strips: 101 frames from the minimum (frame 0) to the maximum (frame 100).
//
// One design at every size: a graphite cap lit from above, a light pointer, and around it a dark
// track with the value arc in the display's mint. The arc sweeps 270 degrees clockwise from
// lower left to lower right; a centred knob's arc grows from the top either way.
#include <cmath>

#include "resources/generator/draw.h"
#include "resources/generator/painters.h"
#include "resources/generator/palette.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

constexpr double kStart = 0.75 * M_PI;  // lower left
constexpr double kSweep = 1.5 * M_PI;

double angleOf(double v) {
    return kStart + kSweep * v;
}

void knobFrame(cairo_t* cr, int w, int h, double v, bool centred) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double size = std::min(w, h);
    const double ring = size / 2 - 2.0;  // centre line of the value arc
    const double arcWidth = size >= 45 ? 3.5 : 2.6;
    const double cap = ring - arcWidth / 2 - (size >= 45 ? 3.5 : 2.5);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Track and value arc.
    cairo_set_line_width(cr, arcWidth);
    cairo_arc(cr, cx, cy, ring, kStart, kStart + kSweep);
    setColour(cr, kTrack);
    cairo_stroke(cr);
    const double from = centred ? angleOf(0.5) : kStart, to = angleOf(v);
    if (std::fabs(to - from) > 1e-6) {
        cairo_arc(cr, cx, cy, ring, std::min(from, to), std::max(from, to));
        setColour(cr, kAccent);
        cairo_stroke(cr);
    } else if (centred) {
        // The centre position shows as a short mark on the track.
        cairo_set_line_width(cr, arcWidth * 0.8);
        cairo_arc(cr, cx, cy, ring, from - 0.06, from + 0.06);
        setColour(cr, kAccent);
        cairo_stroke(cr);
    }

    // The cap's shadow, body, rim light and face.
    cairo_arc(cr, cx, cy + 1.2, cap + 0.6, 0, 2 * M_PI);
    setColour(cr, {0, 0, 0}, 0.55);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, cap, 0, 2 * M_PI);
    fillVertical(cr, cy - cap, cy + cap, {96, 103, 112}, {34, 37, 41});
    cairo_arc(cr, cx, cy, cap - 1.6, 0, 2 * M_PI);
    fillVertical(cr, cy - cap, cy + cap, {66, 72, 79}, {46, 50, 55});
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, cap - 0.4, 1.15 * M_PI, 1.85 * M_PI);
    setColour(cr, {255, 255, 255}, 0.35);
    cairo_stroke(cr);

    // Pointer from near the centre to near the rim.
    const double a = angleOf(v);
    const double r0 = cap * 0.30, r1 = cap - 1.8;
    cairo_set_line_width(cr, size >= 45 ? 2.4 : 1.8);
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
    setColour(cr, {236, 241, 244});
    cairo_stroke(cr);
}

void knob(Image& img) {
    const bool centred = img.info().kind == ImageKind::KnobCentred;
    img.eachFrame([&](cairo_t* cr, int w, int h, int k) { knobFrame(cr, w, h, k / 100.0, centred); });
}

}  // namespace

void registerKnobPainters() {
    for (const ImageInfo& i : kImageTable) {
        if (i.kind == ImageKind::Knob || i.kind == ImageKind::KnobCentred) registerPainter(i.id, knob);
    }
}

}  // namespace tapestrine::imagegen
