// The Windows painter: rectangles, lines, pixels and text with GDI+ on the surface's PARGB pixels,
// opaque fills on whole pixels written into the rows directly, surface copies with GDI AlphaBlend.
// Coordinates follow the cairo painter's: integer edges fall between pixels, lines run through
// pixel centres with square ends, text sits on the same baseline.
#include "platform/gui/win32/gdiplus_painter.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "platform/gui/gui_constants.h"
#include "platform/gui/win32/dib_surface.h"
#include "platform/gui/win32/gdiplus_session.h"
#include "platform/gui/win32/opaque_fill.h"

namespace tapestrine::gui {

namespace {

using win32::DibSurface;

std::atomic<size_t> drawCalls{0};

Gdiplus::Color colorOf(CColor c) {
    return Gdiplus::Color(c.alpha, c.red, c.green, c.blue);
}

int fontStyleOf(int32_t style) {
    int bits = Gdiplus::FontStyleRegular;
    if (style & kBoldFace) bits |= Gdiplus::FontStyleBold;
    if (style & kItalicFace) bits |= Gdiplus::FontStyleItalic;
    return bits;
}

class GdiplusPainter final : public Painter {
public:
    explicit GdiplusPainter(DibSurface& target)
        : target(target),
          pixels(target.width(), target.height(), target.stride(), PixelFormat32bppPARGB, target.bits()),
          graphics(&pixels) {
        // Pixel edges on integer coordinates, as cairo has them.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                              Gdiplus::StringFormatFlagsNoWrap);
        clips.push_back(CRect(0, 0, target.width(), target.height()));
        setAntialias(false);
    }
    ~GdiplusPainter() override {
        graphics.Flush(Gdiplus::FlushIntentionSync);
        SelectClipRgn(target.dc(), nullptr);
    }
    GdiplusPainter(const GdiplusPainter&) = delete;
    GdiplusPainter& operator=(const GdiplusPainter&) = delete;

    void pushClip(const CRect& rect) override {
        CRect clip = rect;
        clip.bound(clips.back());
        clips.push_back(clip);
        applyClip();
    }
    void popClip() override {
        if (clips.size() > 1) clips.pop_back();
        applyClip();
    }

    void setAntialias(bool on) override {
        antialias = on;
        graphics.SetSmoothingMode(on ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
        graphics.SetTextRenderingHint(on ? Gdiplus::TextRenderingHintAntiAlias
                                         : Gdiplus::TextRenderingHintSingleBitPerPixel);
    }

    void fillRect(const CRect& rect, CColor color) override {
        if (rect.isEmpty()) return;
        fill(rect.left, rect.top, rect.getWidth(), rect.getHeight(), color);
    }

    void strokeRect(const CRect& rect, CColor color, double width) override {
        if (rect.isEmpty() || width <= 0) return;
        // The outline as four bands inside rect: the pixels cairo's stroke covers.
        const double w = std::min(width, std::min(rect.getWidth(), rect.getHeight()) / 2);
        fill(rect.left, rect.top, rect.getWidth(), w, color);
        fill(rect.left, rect.bottom - w, rect.getWidth(), w, color);
        fill(rect.left, rect.top + w, w, rect.getHeight() - 2 * w, color);
        fill(rect.right - w, rect.top + w, w, rect.getHeight() - 2 * w, color);
    }

    void strokeLine(const CPoint& from, const CPoint& to, CColor color, double width, bool dashed) override {
        if (width <= 0) width = 1;
        const double half = width / 2;
        const double x0 = from.x + 0.5, y0 = from.y + 0.5, x1 = to.x + 0.5, y1 = to.y + 0.5;
        const double length = std::hypot(x1 - x0, y1 - y0);
        if (length == 0) {
            fill(x0 - half, y0 - half, width, width, color);
            return;
        }
        const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
        // Dashes of 3 on and 3 off from the start; every piece gets a square end of half the width
        // at both sides, as cairo's square caps give each dash, even a dash that starts right at
        // the line's end and so has no length.
        const double on = dashed ? 3.0 : length;
        const double period = dashed ? 6.0 : length;
        for (double start = 0; start < length || (dashed && start == length); start += period) {
            const double end = std::min(start + on, length);
            piece(x0 + ux * (start - half), y0 + uy * (start - half), x0 + ux * (end + half), y0 + uy * (end + half),
                  width, color);
            if (!dashed) break;
        }
    }

    void fillPixel(int x, int y, CColor color) override { fill(x, y, 1, 1, color); }

    void drawText(const char* utf8, const CRect& rect, const FontSpec& font, CColor color, int32_t align) override {
        if (!utf8 || !*utf8 || rect.isEmpty()) return;
        const std::wstring text = win32::wideOf(utf8);
        if (text.empty()) return;
        const Gdiplus::FontFamily* family = win32::fontFamilyFor(font.name);
        const int style = fontStyleOf(font.style);
        const double size = font.size > 0 ? font.size : 12;
        Gdiplus::Font face(family, static_cast<Gdiplus::REAL>(size), style, Gdiplus::UnitPixel);
        if (face.GetLastStatus() != Gdiplus::Ok) return;
        const double em = family->GetEmHeight(style);
        const double ascent = em > 0 ? size * family->GetCellAscent(style) / em : size;
        const double descent = em > 0 ? size * family->GetCellDescent(style) / em : 0;
        const double advance = measure(text, face);
        double x = rect.left;
        if (align == kCenterText) x = rect.left + (rect.getWidth() - advance) / 2;
        if (align == kRightText) x = rect.right - advance;
        const double baseline = std::round(rect.top + (rect.getHeight() + ascent - descent) / 2);
        x = std::round(x);
        pushClip(rect);
        Gdiplus::SolidBrush brush(colorOf(color));
        // Glyphs are placed from the pixel grid's corner, not from the pixel centres.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
        graphics.DrawString(
            text.c_str(), static_cast<INT>(text.size()), &face,
            Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(baseline - std::round(ascent))), &format,
            &brush);
        drewWithGdiplus();
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        if (font.style & kUnderlineFace) fill(x, baseline + 1, advance, 1, color);
        popClip();
    }

    double textWidth(const char* utf8, const FontSpec& font) override {
        if (!utf8 || !*utf8) return 0;
        const std::wstring text = win32::wideOf(utf8);
        if (text.empty()) return 0;
        const Gdiplus::FontFamily* family = win32::fontFamilyFor(font.name);
        Gdiplus::Font face(family, static_cast<Gdiplus::REAL>(font.size > 0 ? font.size : 12), fontStyleOf(font.style),
                           Gdiplus::UnitPixel);
        return face.GetLastStatus() == Gdiplus::Ok ? measure(text, face) : 0;
    }

    void drawSurface(const Surface& source, const CRect& dest, const CPoint& sourceOffset, float alpha) override {
        if (dest.isEmpty() || !source.hasPixels() || !(alpha > 0)) return;
        const auto& image = static_cast<const DibSurface&>(source);
        // Whole pixels, and only the part of dest the source has pixels for.
        int dx = static_cast<int>(std::lround(dest.left));
        int dy = static_cast<int>(std::lround(dest.top));
        int sx = static_cast<int>(std::lround(sourceOffset.x));
        int sy = static_cast<int>(std::lround(sourceOffset.y));
        int w = static_cast<int>(std::lround(dest.getWidth()));
        int h = static_cast<int>(std::lround(dest.getHeight()));
        if (sx < 0) {
            dx -= sx;
            w += sx;
            sx = 0;
        }
        if (sy < 0) {
            dy -= sy;
            h += sy;
            sy = 0;
        }
        w = std::min(w, image.width() - sx);
        h = std::min(h, image.height() - sy);
        if (w <= 0 || h <= 0) return;
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::lround(std::min(alpha, 1.0f) * 255)), AC_SRC_ALPHA};
        settle();
        AlphaBlend(target.dc(), dx, dy, w, h, image.dc(), sx, sy, w, h, blend);
        GdiFlush();
    }

private:
    void fill(double x, double y, double w, double h, CColor color) {
        if (w <= 0 || h <= 0) return;
        if (!antialias) {
            // Whole pixels whose centres lie inside, an edge through a centre counting on the left
            // and top only: the pixels cairo fills without antialiasing.
            const double left = std::ceil(x - 0.5), top = std::ceil(y - 0.5);
            w = std::ceil(x + w - 0.5) - left;
            h = std::ceil(y + h - 0.5) - top;
            x = left;
            y = top;
            if (w <= 0 || h <= 0) return;
        }
        if (color.alpha == 255) {
            settle();
            if (win32::fillOpaqueOnPixels(target, clips.back(), x, y, w, h, color)) return;
        }
        Gdiplus::SolidBrush brush(colorOf(color));
        graphics.FillRectangle(&brush, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                               static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h));
        drewWithGdiplus();
    }

    // After every drawing call handed to GDI+: counted, and settled before the pixels are touched
    // by anything else.
    void drewWithGdiplus() {
        gdiplusDrew = true;
        drawCalls.fetch_add(1, std::memory_order_relaxed);
    }

    // Lets what GDI+ drew reach the pixels before anything else reads or writes them.
    void settle() {
        if (!gdiplusDrew) return;
        graphics.Flush(Gdiplus::FlushIntentionSync);
        gdiplusDrew = false;
    }

    // A straight piece of line with flat ends from (x0, y0) to (x1, y1).
    void piece(double x0, double y0, double x1, double y1, double width, CColor color) {
        const double half = width / 2;
        if (y0 == y1 || x0 == x1) {
            // Along an axis: the rectangle it covers, exactly.
            fill(std::min(x0, x1) - (y0 == y1 ? 0 : half), std::min(y0, y1) - (y0 == y1 ? half : 0),
                 y0 == y1 ? std::abs(x1 - x0) : width, y0 == y1 ? width : std::abs(y1 - y0), color);
            return;
        }
        Gdiplus::Pen pen(colorOf(color), static_cast<Gdiplus::REAL>(width));
        graphics.DrawLine(&pen, static_cast<Gdiplus::REAL>(x0), static_cast<Gdiplus::REAL>(y0),
                          static_cast<Gdiplus::REAL>(x1), static_cast<Gdiplus::REAL>(y1));
        drewWithGdiplus();
    }

    double measure(const std::wstring& text, const Gdiplus::Font& face) {
        Gdiplus::RectF box;
        graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), &face, Gdiplus::PointF(0, 0), &format,
                               &box);
        return box.Width;
    }

    void applyClip() {
        const CRect& clip = clips.back();
        graphics.SetClip(Gdiplus::RectF(static_cast<Gdiplus::REAL>(clip.left), static_cast<Gdiplus::REAL>(clip.top),
                                        static_cast<Gdiplus::REAL>(std::max(0.0, clip.getWidth())),
                                        static_cast<Gdiplus::REAL>(std::max(0.0, clip.getHeight()))));
        HRGN region = CreateRectRgn(static_cast<int>(std::floor(clip.left)), static_cast<int>(std::floor(clip.top)),
                                    static_cast<int>(std::ceil(clip.right)), static_cast<int>(std::ceil(clip.bottom)));
        SelectClipRgn(target.dc(), region);
        DeleteObject(region);
    }

    win32::GdiplusUse gdiplus;
    DibSurface& target;
    Gdiplus::Bitmap pixels;
    Gdiplus::Graphics graphics;
    Gdiplus::StringFormat format{Gdiplus::StringFormat::GenericTypographic()};
    std::vector<CRect> clips;
    bool antialias = false;
    bool gdiplusDrew = false;  // GDI+ drew since the last flush
};

}  // namespace

std::unique_ptr<Painter> createPainter(Surface& target) {
    return std::make_unique<GdiplusPainter>(static_cast<DibSurface&>(target));
}

size_t win32::gdiplusDrawCalls() {
    return drawCalls.load(std::memory_order_relaxed);
}

}  // namespace tapestrine::gui
