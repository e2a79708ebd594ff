// The face's keys: graphite keys lit from above, labels in light grey, and the mint of the display
// for what is on. Shared by the button, selector and preset-row painters. Used by the image
// generator only.
#pragma once

#include <cairo.h>

#include "resources/generator/draw.h"
#include "resources/generator/palette.h"

namespace tapestrine::imagegen {

// A key filling (x, y, w, h); pressed keys sit lower and darker.
void faceKey(cairo_t* cr, double x, double y, double w, double h, bool pressed, double radius = 3);

// A key of any colour: a shadow under (x, y, w, h) and the body `lift` pixels lower, one pixel short
// of the shadow's foot, shaded from `top` to `bottom`.
void shadowedKey(cairo_t* cr, double x, double y, double w, double h, double radius, double lift, Rgba top,
                 Rgba bottom);

// A lamp: a small rounded bar, dark or lit with a soft glow.
void lamp(cairo_t* cr, double cx, double cy, double w, double h, bool lit);

// A recessed window for a selector's text (dark glass with the display's mint text).
void valueWindow(cairo_t* cr, double x, double y, double w, double h);

// Label colours: off (grey) and on (mint).
inline Rgba labelColour(bool on) {
    return on ? palette::kAccentGlow : palette::kCaptionDim;
}

// Font size of the keys' labels.
inline constexpr double kKeyText = 7.5;

// A key's label centred on (cx, cy), shrunk to fit `width`, in the off or on colour; a lit label
// has a soft mint glow behind it.
void keyLabel(cairo_t* cr, const char* text, double cx, double cy, double width, bool on, double size = kKeyText);

}  // namespace tapestrine::imagegen
