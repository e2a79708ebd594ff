// Cairo image surfaces: blank ones, decoded PNG resources, pixel read-back and PNG output.
#include "platform/gui/cairo/cairo_surface.h"

#include <dlfcn.h>

#include <cstring>

namespace tapestrine::gui {

namespace {
// The libraries the toolkit brings in keep blocks for the whole process: pixman builds its tables
// in a library constructor, cairo keeps its caches, Xlib its thread support, fontconfig its
// configuration, and none of them frees them at unload. Each time a host unloaded and reloaded the
// plug-in they would be lost again, so once loaded (by us) they stay loaded: the blocks are made
// once per process.
[[maybe_unused]] const bool toolkitLibrariesStayLoaded = [] {
    for (const char* library :
         {"libpixman-1.so.0", "libcairo.so.2", "libX11.so.6", "libfontconfig.so.1", "libfreetype.so.6"}) {
        dlopen(library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return true;
}();

struct PngReader {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (length > reader->size - reader->position) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// Ours only if cairo made it without error; a failed surface is destroyed.
std::unique_ptr<Surface> adopt(cairo_surface_t* image) {
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return std::make_unique<CairoSurface>(image);
}
}  // namespace

CColor CairoSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return kTransparentCColor;
    cairo_surface_flush(image);
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    const uint8_t a = argb >> 24;
    if (a == 0) return CColor{0, 0, 0, 0};
    // Undo the premultiplication, rounding to the nearest channel value.
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return CColor{straight((argb >> 16) & 0xFF), straight((argb >> 8) & 0xFF), straight(argb & 0xFF), a};
}

bool CairoSurface::writePng(const char* path) const {
    return path && cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<Surface> createSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // A new image surface is cleared to transparent by cairo.
    return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

std::unique_ptr<Surface> decodePng(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return nullptr;
    PngReader reader{bytes, size, 0};
    std::unique_ptr<Surface> decoded = adopt(cairo_image_surface_create_from_png_stream(readPngBytes, &reader));
    if (!decoded) return nullptr;
    // Paletted or grey PNGs arrive in other formats; drawing and read-back expect ARGB32.
    auto* cairoSurface = static_cast<CairoSurface*>(decoded.get());
    if (cairo_image_surface_get_format(cairoSurface->handle()) == CAIRO_FORMAT_ARGB32) return decoded;
    std::unique_ptr<Surface> converted = createSurface(decoded->width(), decoded->height());
    if (!converted) return nullptr;
    cairo_t* cr = cairo_create(static_cast<CairoSurface*>(converted.get())->handle());
    cairo_set_source_surface(cr, cairoSurface->handle(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return converted;
}

}  // namespace tapestrine::gui
