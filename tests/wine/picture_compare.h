// Pictures for the editor tests under Wine: PNG files read and written with GDI+, and the
// comparison of the editor's window with the Linux editor's picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wineditor {

// Pixels as 0x00RRGGBB, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// Empty picture when the file cannot be read.
Picture readPng(const std::string& path);
bool writePng(const std::string& path, const Picture& picture);

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct Area {
    int left, top, right, bottom;
};

// How many pixels of area (cut to the pictures) have a channel more than `levels` away from the
// reference's; -1 when the sizes differ.
long pixelsBeyond(const Picture& shown, const Picture& reference, Area area, int levels);

// The pixels of two pictures of one size that differ by more than `levels` in a channel, outside
// the areas left out, and the rectangle around them (empty when none differ).
struct Difference {
    long pixels = 0;
    Area box{0, 0, 0, 0};
};
Difference differenceOutside(const Picture& shown, const Picture& reference, const std::vector<Area>& leftOut,
                             int levels);

// The share of the pixels in the rows above `bottom` whose three channels each lie within
// `levels` of the reference's (0 when the sizes differ).
double shareWithin(const Picture& shown, const Picture& reference, int bottom, int levels);

}  // namespace wineditor
