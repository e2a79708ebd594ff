// Pictures and their differences (see picture_difference.h).
#include "tests/editor/picture_difference.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gui/cairo/cairo_surface.h"
#include "platform/gui/cframe.h"

namespace editortest {

namespace {

// The frame's painted picture: its pixels, their count per row and the row's length in bytes.
struct Pixels {
    // Points into the surface's own buffer; stride is the row length in bytes and can exceed width
    // times four.
    const uint8_t* data;
    int width, height, stride;
};

Pixels paintedPixels(CFrame& frame) {
    // Pending invalid regions are painted first, and the flush lets cairo finish its drawing
    // before the buffer is read directly.
    frame.redrawInvalid();
    cairo_surface_t* image = static_cast<const tapestrine::gui::CairoSurface&>(*frame.getPicture()).handle();
    cairo_surface_flush(image);
    return {cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
            cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image)};
}

// Row y of the picture with the masked pixels cleared, into row.
void unmaskedRow(const Pixels& p, int y, const std::vector<CRect>& masked, std::vector<uint32_t>& row) {
    // Copies width times four bytes per row, so any padding up to the stride is skipped; each
    // pixel is taken as one 32-bit word.
    std::memcpy(row.data(), p.data + size_t(y) * size_t(p.stride), size_t(p.width) * 4);
    for (const CRect& r : masked) {
        if (y < r.top || y >= r.bottom) continue;
        // Masks are clamped to the picture's columns; right and bottom are exclusive here.
        const int from = std::max(0, int(r.left)), to = std::min(p.width, int(r.right));
        for (int x = from; x < to; ++x) row[size_t(x)] = 0;
    }
}

int channel(uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

}  // namespace

Picture pictureOf(CFrame& frame) {
    const Pixels p = paintedPixels(frame);
    Picture picture;
    picture.width = p.width;
    picture.height = p.height;
    picture.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&picture.pixels[size_t(y) * size_t(p.width)], p.data + size_t(y) * size_t(p.stride),
                    size_t(p.width) * 4);
    return picture;
}

uint64_t digestOf(CFrame& frame, const std::vector<CRect>& masked) {
    const Pixels p = paintedPixels(frame);
    // For width 5 the row has 6 entries; the sixth is never written, so an odd width hashes one
    // zero pixel per row.
    std::vector<uint32_t> row(size_t(p.width + 1) / 2 * 2, 0);  // an even count: two pixels at a time
    uint64_t digest = 1469598103934665603ull;                   // FNV-1a over pairs of pixels
    for (int y = 0; y < p.height; ++y) {
        unmaskedRow(p, y, masked, row);
        for (size_t x = 0; x < row.size(); x += 2)
            digest = (digest ^ (uint64_t(row[x]) << 32 | row[x + 1])) * 1099511628211ull;
    }
    return digest;
}

std::ostream& operator<<(std::ostream& out, const Difference& d) {
    if (d.pixels == 0) return out << "no pixel";
    return out << d.pixels << " pixels in x " << d.left << "-" << d.right << ", y " << d.top << "-" << d.bottom;
}

Difference differenceBeyond(const Picture& a, const Picture& b, int levels, const std::vector<CRect>& masked) {
    Difference d;
    // left and top start at the far edges so the minimums below pull them in from the first
    // counted pixel.
    d.left = a.width;
    d.top = a.height;
    // Only the shorter picture's pixel count is compared, and coordinates come from a's width.
    const size_t count = std::min(a.pixels.size(), b.pixels.size());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = a.pixels[i], q = b.pixels[i];
        if (p == q) continue;
        bool beyond = false;
        // A pixel counts once any of its four 8-bit channels differs by more than levels; with
        // levels 0 any channel difference counts.
        for (int shift = 0; shift < 32 && !beyond; shift += 8)
            beyond = std::abs(channel(p, shift) - channel(q, shift)) > levels;
        if (!beyond) continue;
        const int x = int(i) % a.width, y = int(i) / a.width;
        const CPoint point(x, y);
        // Masked pixels are dropped only after the threshold test, so they are never counted or
        // used for the bounds.
        if (std::any_of(masked.begin(), masked.end(), [&](const CRect& r) { return r.pointInside(point); })) continue;
        // Pixels are scanned row by row, so the first pixel counted is the topmost, then leftmost,
        // difference.
        if (d.pixels++ == 0) {
            d.firstX = x;
            d.firstY = y;
        }
        d.left = std::min(d.left, x);
        d.right = std::max(d.right, x);
        d.top = std::min(d.top, y);
        d.bottom = std::max(d.bottom, y);
    }
    return d;
}

}  // namespace editortest
