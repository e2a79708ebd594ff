// Internal to the cairo backend and the X11 window: the cairo image behind a Surface.
#pragma once

#include <cairo.h>

#include "platform/gui/platform_surface.h"

namespace tapestrine::gui {

class CairoSurface final : public Surface {
public:
    // Takes over the caller's reference to an image surface.
    explicit CairoSurface(cairo_surface_t* image) : image(image) {}
    ~CairoSurface() override { cairo_surface_destroy(image); }
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;

    int width() const override { return cairo_image_surface_get_width(image); }
    int height() const override { return cairo_image_surface_get_height(image); }
    bool hasPixels() const override { return true; }
    CColor pixel(int x, int y) const override;
    bool writePng(const char* path) const override;

    cairo_surface_t* handle() const { return image; }

private:
    cairo_surface_t* image;
};

}  // namespace tapestrine::gui
