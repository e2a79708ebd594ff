// A frame's picture as the tests compare it, and where two pictures differ: the number of pixels
// whose red, green, blue or alpha differ by more than a tolerance, and the box around them, leaving
// out masked rectangles (parts that may rightly differ, such as the level meters). A digest tells
// cheaply whether a picture changed.
//
// Test code only; it allocates. Reads the cairo picture of the Linux build.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/gui/geometry.h"

class CFrame;

namespace editortest {

// Premultiplied ARGB, row by row, as the frame paints it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The frame's picture after painting what is invalid or dirty.
Picture pictureOf(CFrame& frame);
// A digest of the same outside the masked rectangles: equal pictures give equal digests.
uint64_t digestOf(CFrame& frame, const std::vector<CRect>& masked);

struct Difference {
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // the box around them, edges included
    int firstX = -1, firstY = -1;                    // the first of them, row by row
};
std::ostream& operator<<(std::ostream& out, const Difference& difference);

// The pixels outside every masked rectangle where a channel of a and b differs by more than levels.
Difference differenceBeyond(const Picture& a, const Picture& b, int levels, const std::vector<CRect>& masked = {});

}  // namespace editortest
