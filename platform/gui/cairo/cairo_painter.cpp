// The cairo painter: rectangles, lines, pixels, text and surface copies on a cairo image.
#include <cairo.h>

#include <cmath>

#include "platform/gui/cairo/cairo_surface.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::gui {

namespace {

// cairo takes channels as doubles from 0 to 1, so each 8-bit value is divided by 255: 128 gives
// about 0.502.
void setColor(cairo_t* cr, CColor c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

class CairoPainter final : public Painter {
public:
    // There is one cairo context per painter; the destructor flushes the target so that pixel
    // read-back sees everything drawn.
    explicit CairoPainter(CairoSurface& target) : cr(cairo_create(target.handle())) {}
    ~CairoPainter() override {
        cairo_surface_flush(cairo_get_target(cr));
        cairo_destroy(cr);
    }
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    // Each pushClip needs a matching popClip. The restore also drops any colour or line setting
    // made since the save. Negative sizes are clamped to 0, giving an empty clip instead of one
    // that runs backwards.
    void pushClip(const CRect& rect) override {
        cairo_save(cr);
        cairo_rectangle(cr, rect.left, rect.top, std::max(0.0, rect.getWidth()), std::max(0.0, rect.getHeight()));
        cairo_clip(cr);
    }
    void popClip() override { cairo_restore(cr); }

    void setAntialias(bool on) override {
        cairo_set_antialias(cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }

    void fillRect(const CRect& rect, CColor color) override {
        if (rect.isEmpty()) return;
        setColor(cr, color);
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        cairo_fill(cr);
    }

    void strokeRect(const CRect& rect, CColor color, double width) override {
        // A stroke is centred on its path, so the path is inset by half the width to keep the
        // stroke inside rect: rect 0,0 to 10,10 with width 2 gives a path at 1,1 of 8 by 8,
        // covering 0 to 10.
        if (rect.isEmpty() || width <= 0) return;
        const double half = width / 2;
        setColor(cr, color);
        cairo_set_line_width(cr, width);
        // The dash is reset because an earlier dashed strokeLine leaves its dash on the context.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_rectangle(cr, rect.left + half, rect.top + half, rect.getWidth() - width, rect.getHeight() - width);
        cairo_stroke(cr);
    }

    void strokeLine(const CPoint& from, const CPoint& to, CColor color, double width, bool dashed) override {
        // A zero or negative width is drawn as 1.
        if (width <= 0) width = 1;
        setColor(cr, color);
        cairo_set_line_width(cr, width);
        const double dash[] = {3.0, 3.0};
        cairo_set_dash(cr, dashed ? dash : nullptr, dashed ? 2 : 0, 0);
        // Square caps reach half a width past each end, so both end pixels are covered.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        if (from == to) {
            // cairo draws no cap on a line of length zero (it cannot tell the cap's direction),
            // but the line still covers its one end pixel.
            cairo_rectangle(cr, from.x + 0.5 - width / 2, from.y + 0.5 - width / 2, width, width);
            cairo_fill(cr);
            return;
        }
        // Adding 0.5 puts the path through pixel centres, so a 1-wide line covers whole pixels
        // instead of half-covering two rows.
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
    }

    void fillPixel(int x, int y, CColor color) override {
        setColor(cr, color);
        // An integer corner with a 1 by 1 size covers exactly one pixel.
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    }

    void drawText(const char* utf8, const CRect& rect, const FontSpec& font, CColor color, int32_t align) override {
        if (!utf8 || !*utf8 || rect.isEmpty()) return;
        selectFont(font);
        cairo_text_extents_t text;
        cairo_text_extents(cr, utf8, &text);
        cairo_font_extents_t metrics;
        cairo_font_extents(cr, &metrics);
        double x = rect.left;
        // Alignment uses the advance width: a 100-wide rect with an advance of 40 centred starts
        // at left + 30; any other align value stays left.
        if (align == kCenterText) x = rect.left + (rect.getWidth() - text.x_advance) / 2;
        if (align == kRightText) x = rect.right - text.x_advance;
        // The baseline centres the ascent-and-descent box: top 0, height 20, ascent 10 and descent
        // 3 give (20 + 7) / 2 = 13.5, rounded to 14.
        const double baseline = std::round(rect.top + (rect.getHeight() + metrics.ascent - metrics.descent) / 2);
        x = std::round(x);
        // Text is clipped to rect, so long strings are cut off rather than spilling outside it.
        pushClip(rect);
        setColor(cr, color);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, utf8);
        if (font.style & kUnderlineFace) {
            // The underline is one pixel high, one pixel below the baseline, as wide as the
            // advance.
            cairo_rectangle(cr, x, baseline + 1, text.x_advance, 1);
            cairo_fill(cr);
        }
        popClip();
    }

    double textWidth(const char* utf8, const FontSpec& font) override {
        if (!utf8 || !*utf8) return 0;
        selectFont(font);
        cairo_text_extents_t text;
        cairo_text_extents(cr, utf8, &text);
        return text.x_advance;
    }

    void drawSurface(const Surface& source, const CRect& dest, const CPoint& sourceOffset, float alpha) override {
        if (dest.isEmpty() || !source.hasPixels() || alpha <= 0) return;
        // The cast relies on every Surface in this build being a CairoSurface.
        const auto& image = static_cast<const CairoSurface&>(source);
        cairo_save(cr);
        cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
        cairo_clip(cr);
        // The source is placed so that sourceOffset lands on dest's top-left: an offset of (10, 5)
        // with dest at (100, 50) puts the source origin at (90, 45).
        cairo_set_source_surface(cr, image.handle(), dest.left - sourceOffset.x, dest.top - sourceOffset.y);
        // Nothing is drawn where the source has no pixels, not even its edge repeated.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        // Nearest filtering keeps source pixels sharp when dest sits at fractional positions.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        if (alpha >= 1.0f)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

private:
    void selectFont(const FontSpec& font) {
        // An empty or null font name falls back to "sans-serif", and a non-positive size falls
        // back to 12.
        cairo_select_font_face(cr, font.name && *font.name ? font.name : "sans-serif",
                               (font.style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               (font.style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, font.size > 0 ? font.size : 12);
    }

    cairo_t* cr;
};

}  // namespace

// The painter draws until it is destroyed; only its destructor flushes the target.
std::unique_ptr<Painter> createPainter(Surface& target) {
    return std::make_unique<CairoPainter>(static_cast<CairoSurface&>(target));
}

}  // namespace tapestrine::gui
