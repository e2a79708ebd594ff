// A decoded PNG for the image tests: straight (not premultiplied) RGBA pixels, frame access by the
// image table's layout, and colour counting helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/image_ids.h"

namespace tapestrine::resources::testing {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Pixel& o) const { return !(*this == o); }
    bool operator<(const Pixel& o) const { return packed() < o.packed(); }
    uint32_t packed() const { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a; }
};
std::string describe(Pixel p);

inline constexpr Pixel kFace{142, 205, 177, 255};
inline constexpr Pixel kInk{62, 89, 78, 255};
inline constexpr Pixel kSeparatorFace{153, 221, 191, 255};
inline constexpr Pixel kGhost{128, 184, 159, 255};  // an unlit display segment

struct PngImage {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;  // row by row

    bool valid() const { return width > 0; }
    Pixel at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

PngImage decodePng(const unsigned char* bytes, size_t size);
PngImage loadPng(const std::string& path);
std::vector<unsigned char> readFile(const std::string& path);

// The generated PNG of `id` in the normal or the marked folder.
std::string imagePath(int32_t id, bool marked = false);

// A frame of `image` laid out as `info` says: (x0, y0) and its size.
struct FrameRect {
    int x0, y0, w, h;
};
FrameRect frameRect(const ImageInfo& info, int k);

}  // namespace tapestrine::resources::testing
