// The drawing backend behind CDrawContext and CBitmap: pixel surfaces and a painter that draws on
// one. Exactly one backend is built: cairo on Linux (also headless), GDI+ and GDI on DIB sections
// on Windows. Both keep premultiplied ARGB32 pixels, so views draw the same on either.
//
// Callers: the toolkit's own classes on the GUI thread; tests read pixels back. Creating surfaces
// and painters allocates; painting does not (beyond what the backend needs for text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gui/geometry.h"

namespace tapestrine::gui {

// An image with straight alpha when read back; premultiplied inside the backend.
class Surface {
public:
    virtual ~Surface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Whether the surface holds pixels (a backend may keep sizes only).
    virtual bool hasPixels() const = 0;
    // The pixel at (x, y); transparent outside the surface or without pixels.
    virtual CColor pixel(int x, int y) const = 0;
    virtual bool writePng(const char* path) const = 0;
};

struct FontSpec {
    const char* name = "";
    double size = 12;
    int32_t style = 0;  // kBoldFace | kItalicFace | kUnderlineFace
};

// Draws on one surface. Coordinates are the surface's pixels; integer rectangle edges fall between
// pixels, so a rectangle (0, 0, 2, 2) covers exactly four pixels.
class Painter {
public:
    virtual ~Painter() = default;
    // Clip stack: pushClip narrows the clip to its overlap with rect; popClip undoes the last.
    virtual void pushClip(const CRect& rect) = 0;
    virtual void popClip() = 0;
    virtual void setAntialias(bool on) = 0;
    virtual void fillRect(const CRect& rect, CColor color) = 0;
    // The outline lies inside rect: a width-1 outline covers its outermost ring of pixels.
    virtual void strokeRect(const CRect& rect, CColor color, double width) = 0;
    // A line through the pixel centres of its end points (both end points included).
    virtual void strokeLine(const CPoint& from, const CPoint& to, CColor color, double width, bool dashed) = 0;
    virtual void fillPixel(int x, int y, CColor color) = 0;
    // Text on one line, vertically centred in rect, horizontally by align (0 left, 1 centre,
    // 2 right), clipped to rect.
    virtual void drawText(const char* utf8, const CRect& rect, const FontSpec& font, CColor color, int32_t align) = 0;
    // Copies source pixels starting at sourceOffset into dest (dest's size), composited over what
    // is there with the given opacity; parts outside the source draw nothing.
    virtual void drawSurface(const Surface& source, const CRect& dest, const CPoint& sourceOffset, float alpha) = 0;
    // Width of the text in pixels as drawText would lay it out.
    virtual double textWidth(const char* utf8, const FontSpec& font) = 0;
};

// A blank (fully transparent) surface; nullptr when width or height is not positive or the memory
// cannot be had.
std::unique_ptr<Surface> createSurface(int width, int height);
// A surface from PNG bytes; nullptr when they are not a PNG the backend can read.
std::unique_ptr<Surface> decodePng(const uint8_t* bytes, size_t size);
std::unique_ptr<Painter> createPainter(Surface& target);

}  // namespace tapestrine::gui
