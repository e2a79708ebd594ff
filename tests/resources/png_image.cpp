/*
 * Decodes PNGs through Cairo, from a file or from bytes in memory, into straight-alpha RGBA pixels
 * stored row by row. Both entry points hand their Cairo surface to one converter. The converter
 * copies the pixels out, undoes the premultiplication and destroys the surface. It also builds the
 * paths of the generated images and a frame's rectangle inside an image. A decode that fails gives
 * a PngImage of width 0, which valid() reports as false.
 */
#include "tests/resources/png_image.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tapestrine::resources::testing {

std::string describe(Pixel p) {
    // The widest text, "(255, 255, 255, 255)", takes 20 characters, so 40 bytes hold it with its
    // NUL.
    char s[40];
    std::snprintf(s, sizeof s, "(%d, %d, %d, %d)", p.r, p.g, p.b, p.a);
    return s;
}

namespace {

// The cursor that the stream callback moves along the caller's bytes; left counts the bytes not
// yet handed to Cairo.
struct Reader {
    const unsigned char* data;
    size_t left;
};

PngImage fromSurface(cairo_surface_t* s) {
    PngImage img;
    // On a failed surface, width stays 0 and pixels stay empty, but the surface is still destroyed
    // below.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        // Rows may carry padding, so each row starts at y * stride and not at y * width * 4.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        img.pixels.resize(size_t(img.width) * size_t(img.height));
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                uint32_t v;
                // Cairo keeps each pixel as a 32-bit ARGB word in native byte order, so the word
                // is copied whole and alpha is its top byte.
                std::memcpy(&v, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
                const uint8_t a = uint8_t(v >> 24);
                // Cairo decodes into premultiplied ARGB; undo it the way its PNG writer does.
                auto un = [a](uint32_t c) { return a == 0 ? uint8_t(0) : uint8_t((c * 255 + a / 2) / a); };
                // Rounds to nearest: with a = 128 and a stored 64, (64 * 255 + 64) / 128 = 128.
                // Alpha 0 gives 0 in every channel.
                img.pixels[size_t(y) * size_t(img.width) + size_t(x)] = {un((v >> 16) & 255), un((v >> 8) & 255),
                                                                         un(v & 255), a};
            }
        }
    }
    cairo_surface_destroy(s);
    return img;
}

}  // namespace

PngImage decodePng(const unsigned char* bytes, size_t size) {
    Reader r{bytes, size};
    auto read = [](void* closure, unsigned char* out, unsigned int length) {
        auto* rd = static_cast<Reader*>(closure);
        // A request longer than what is left fails the read, so cut-short bytes give an image with
        // width 0.
        if (length > rd->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, rd->data, length);
        rd->data += length;
        rd->left -= length;
        return CAIRO_STATUS_SUCCESS;
    };
    // Cairo reads the whole stream inside this call, so the pointer to the local r is not used
    // after it returns.
    return fromSurface(cairo_image_surface_create_from_png_stream(read, &r));
}

PngImage loadPng(const std::string& path) {
    return fromSurface(cairo_image_surface_create_from_png(path.c_str()));
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string imagePath(int32_t id, bool marked) {
    // The folder comes from one of two build macros; id 7 gives "<folder>/7.png".
    return std::string(marked ? TAPESTRINE_MARKED_IMAGES_DIR : TAPESTRINE_IMAGES_DIR) + "/" + std::to_string(id) +
           ".png";
}

FrameRect frameRect(const ImageInfo& info, int k) {
    const int fw = frameWidth(info), fh = frameHeight(info);
    // Cells puts frames side by side, so frame k starts at x = k * fw; otherwise frames stack, so
    // it starts at y = k * fh. With fw 40, frame 2 starts at x0 = 80.
    if (info.layout == FrameLayout::Cells) return {k * fw, 0, fw, fh};
    return {0, k * fh, fw, fh};
}

}  // namespace tapestrine::resources::testing
