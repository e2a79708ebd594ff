/*
 * Wraps one cairo ARGB32 surface and its context, sized from an ImageInfo, and divides it into
 * frames set side by side for the Cells layout and stacked otherwise. Painters draw through the
 * context, per frame through eachFrame, or write exact pixels; setPixel and pixel flush cairo
 * before touching the raw buffer and setPixel marks it dirty afterwards, which is what lets the
 * two kinds of drawing be mixed. The Image keeps a reference to its ImageInfo, so that info must
 * outlive it. encodePng flushes and streams the finished surface into a byte vector.
 */
#include "resources/generator/image.h"

#include <stdexcept>

namespace tapestrine::imagegen {

Image::Image(const resources::ImageInfo& info)
    : info_(info), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, info.width, info.height)) {
    // cairo reports a failed surface through its status rather than a null pointer, so the status
    // is checked before a context is made on it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo surface");
    cr_ = cairo_create(surface_);
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

FrameBox Image::frame(int k) const {
    const int fw = resources::frameWidth(info_), fh = resources::frameHeight(info_);
    // With Cells, frame k starts at x = k * fw, e.g. frame 3 of 20-pixel-wide frames at x 60; any
    // other layout stacks them, frame 3 of 20-pixel-high frames at y 60.
    if (info_.layout == resources::FrameLayout::Cells) return {k * fw, 0, fw, fh};
    return {0, k * fh, fw, fh};
}

void Image::eachFrame(const std::function<void(cairo_t*, int, int, int)>& paint) {
    for (int k = 0; k < frames(); ++k) {
        const FrameBox b = frame(k);
        // Saving and restoring around each frame undoes the clip and the translation, so every
        // frame starts from the untransformed context and no painter reaches into a neighbouring
        // frame.
        cairo_save(cr_);
        cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
        cairo_clip(cr_);
        cairo_translate(cr_, b.x, b.y);
        paint(cr_, b.w, b.h, k);
        cairo_restore(cr_);
    }
}

uint32_t* Image::row(int y) {
    unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows lie stride bytes apart, which may exceed width * 4; the size_t arithmetic keeps large
    // offsets from overflowing int.
    return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(cairo_image_surface_get_stride(surface_)));
}

void Image::setPixel(int x, int y, Rgba c) {
    // Writes outside the image are dropped, which lets fillRect and the outline helpers pass
    // rectangles that overhang the edge.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    cairo_surface_flush(surface_);
    // ARGB32 holds premultiplied channels.
    auto pre = [&](uint8_t v) { return uint32_t((v * c.a + 127) / 255); };
    row(y)[x] = (uint32_t(c.a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
    cairo_surface_mark_dirty(surface_);
}

Rgba Image::pixel(int x, int y) {
    cairo_surface_flush(surface_);
    const uint32_t p = row(y)[x];
    const uint8_t a = uint8_t(p >> 24);
    // Undoes the premultiplication with rounding; alpha 0 reads back as black. Example: 100 at
    // alpha 128 gives (25500 + 64) / 128 = 199.
    auto un = [&](uint32_t v) { return a == 0 ? uint8_t(0) : uint8_t((v * 255 + a / 2) / a); };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), a};
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    // Every pixel goes through setPixel, so parts outside the image are skipped and a zero or
    // negative w or h writes nothing.
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) setPixel(i, j, c);
    }
}

void Image::stampMarkers() {
    for (int k = 0; k < frames(); ++k) {
        const FrameBox b = frame(k);
        // Red carries the id's high byte, green its low byte and blue the frame index cut to 8
        // bits, e.g. id 300 frame 2 gives (1, 44, 2); alpha 255 keeps premultiplication from
        // changing them.
        setPixel(b.x + b.w - 1, b.y + b.h - 1, {uint8_t(info_.id >> 8), uint8_t(info_.id & 255), uint8_t(k), 255});
    }
}

std::vector<unsigned char> Image::encodePng() {
    std::vector<unsigned char> out;
    cairo_surface_flush(surface_);
    // The lambda captures nothing, so it converts to cairo's write callback; the closure is the
    // output vector and every chunk cairo hands over is appended.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<unsigned char>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_, write, &out) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("PNG encoding failed");
    }
    return out;
}

}  // namespace tapestrine::imagegen
