// Drawing helpers shared by the painters: colours, rounded shapes, lit surfaces and captions.
//
// Captions use cairo's toy text API with DejaVu Sans (fonts-dejavu-core), grey-scale anti-aliasing
// and no hinting, so they come out the same on every machine with that font. Used by the image
// generator only.
#pragma once

#include <cairo.h>

#include "resources/generator/image.h"

namespace tapestrine::imagegen {

void setColour(cairo_t* cr, Rgba c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A vertical gradient from `top` to `bottom` filling the current path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);

// A raised surface lit from above: body gradient, light top edge, dark outline.
void raisedBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom);
// A recessed surface: dark body, shadow along the top, light lower edge.
void sunkenBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba body);

enum class Align { Left, Centre, Right };

// Text with its baseline centred vertically on `cy` (caps height), aligned on `x`.
void caption(cairo_t* cr, const char* text, double x, double cy, double size, Rgba colour, Align align = Align::Centre,
             bool bold = true);
double textWidth(cairo_t* cr, const char* text, double size, bool bold = true);
// The largest size up to `size` at which `text` is at most `width` wide.
double fittedSize(cairo_t* cr, const char* text, double size, double width, bool bold = true);

// Rotated a quarter turn anticlockwise (read from the bottom up), centred on (cx, cy).
void verticalCaption(cairo_t* cr, const char* text, double cx, double cy, double size, Rgba colour);

}  // namespace tapestrine::imagegen
