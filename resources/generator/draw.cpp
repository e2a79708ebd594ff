/*
 * Drawing helpers on cairo for the image generator. Colours are given as 0–255 Rgba and scaled
 * into cairo's 0–1 range. Shape helpers only add a path, which the fill helpers and the lit boxes
 * then consume. Text is measured and placed with the toy font API. Each text routine selects its
 * font inside cairo_save and cairo_restore, so its font changes do not leak into later drawing.
 */
#include "resources/generator/draw.h"

#include <cmath>

namespace tapestrine::imagegen {
namespace {

void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

void setColour(cairo_t* cr, Rgba c, double alpha) {
    // Scales 0–255 channels to 0–1 and multiplies alpha by the colour's own alpha. Example: c.a
    // 128 with alpha 0.5 gives about 0.25.
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha * c.a / 255.0);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side. Example: w 10, h 4, r 5 gives r 2, so the
    // rounded ends meet instead of overlapping.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from joining the previous current point. The four arcs
    // run clockwise on screen, starting at the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0, top.a / 255.0);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0, bottom.a / 255.0);
    cairo_set_source(cr, p);
    // cairo_fill clears the path, so the caller must build a new one before drawing further.
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void raisedBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom) {
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, top, bottom);
    // Light from above: a bright first row inside the top edge.
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_set_line_width(cr, 1);
    setColour(cr, {0, 0, 0}, 0.55);
    cairo_stroke(cr);
    cairo_save(cr);
    // Only the top min(h/2, 3) rows get the highlight. Example: a 20-high box lights 3 rows, a
    // 4-high box 2.
    cairo_rectangle(cr, x, y, w, std::min(h / 2, 3.0));
    cairo_clip(cr);
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1));
    setColour(cr, {255, 255, 255}, 0.22);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sunkenBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba body) {
    roundedRect(cr, x, y, w, h, r);
    setColour(cr, body);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // Shadow inside the top edge, highlight along the bottom edge outside.
    cairo_save(cr);
    // The top-half clip keeps the dark outline on the upper edge only.
    cairo_rectangle(cr, x, y, w, h / 2);
    cairo_clip(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    setColour(cr, {0, 0, 0}, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x - 1, y + h / 2, w + 2, h / 2 + 2);
    cairo_clip(cr);
    // The lower clip is grown by a pixel so that this ring, half a pixel outside the box, is not
    // clipped away.
    roundedRect(cr, x - 0.5, y - 0.5, w + 1, h + 1, r + 0.5);
    setColour(cr, {255, 255, 255}, 0.10);
    cairo_stroke(cr);
    cairo_restore(cr);
}

double textWidth(cairo_t* cr, const char* text, double size, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_restore(cr);
    // Uses the advance rather than the ink extents, so trailing spaces count and widths add up for
    // text placed end to end.
    return e.x_advance;
}

double fittedSize(cairo_t* cr, const char* text, double size, double width, bool bold) {
    const double w = textWidth(cr, text, size, bold);
    // Shrinks in proportion, which assumes width grows linearly with size. Example: text 120 wide
    // at size 12, fitted into 90, gives size 9.
    return w <= width ? size : size * width / w;
}

void caption(cairo_t* cr, const char* text, double x, double cy, double size, Rgba colour, Align align, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    double left = x;
    if (align == Align::Centre) left = x - e.x_advance / 2;
    if (align == Align::Right) left = x - e.x_advance;
    // Capitals of DejaVu Sans stand 0.73 em tall.
    cairo_move_to(cr, left, cy + 0.73 * size / 2);
    setColour(cr, colour);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

void verticalCaption(cairo_t* cr, const char* text, double cx, double cy, double size, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // In cairo's y-down space, −π/2 turns the text anticlockwise so it reads upward. caption then
    // centres it on the translated origin.
    cairo_rotate(cr, -M_PI / 2);
    caption(cr, text, 0, 0, size, colour);
    cairo_restore(cr);
}

}  // namespace tapestrine::imagegen
