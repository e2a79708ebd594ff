// One image being drawn: a cairo ARGB32 surface of the table's size, split into the table's frames.
//
// Painters draw with cairo (through context() or eachFrame) or set exact pixels (setPixel, fillRect);
// pixel writes bypass anti-aliasing, so colours the tests check come out exactly. Used by the image
// generator only, on its one thread; allocates the surface and the encoded PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "resources/image_ids.h"

namespace tapestrine::imagegen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// A frame's place in the image, in pixels.
struct FrameBox {
    int x, y, w, h;
};

class Image {
public:
    explicit Image(const resources::ImageInfo& info);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const resources::ImageInfo& info() const { return info_; }
    int width() const { return info_.width; }
    int height() const { return info_.height; }
    int frames() const { return info_.frames; }
    FrameBox frame(int k) const;

    // A context over the whole image. Drawing through it and pixel writes may be mixed freely.
    cairo_t* context() { return cr_; }

    // Calls paint(cr, w, h, k) for every frame k with the origin moved to the frame's top left
    // corner and drawing clipped to the frame.
    void eachFrame(const std::function<void(cairo_t*, int, int, int)>& paint);

    void setPixel(int x, int y, Rgba c);
    Rgba pixel(int x, int y);
    void fillRect(int x, int y, int w, int h, Rgba c);

    // Stamps every frame's bottom right pixel with RGB(id >> 8, id & 255, frame), alpha 255.
    void stampMarkers();

    std::vector<unsigned char> encodePng();

private:
    uint32_t* row(int y);

    const resources::ImageInfo& info_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace tapestrine::imagegen
