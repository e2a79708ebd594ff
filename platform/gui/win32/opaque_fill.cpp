// Opaque fills on whole pixels, straight into the DIB section's rows.
#include "platform/gui/win32/opaque_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gui/win32/dib_surface.h"

namespace tapestrine::gui::win32 {

namespace {

bool onGrid(double v) {
    return v == std::floor(v);
}

}  // namespace

bool fillOpaqueOnPixels(DibSurface& target, const CRect& clip, double x, double y, double w, double h, CColor color) {
    const double right = x + w, bottom = y + h;
    if (!onGrid(x) || !onGrid(y) || !onGrid(right) || !onGrid(bottom) || !onGrid(clip.left) || !onGrid(clip.top) ||
        !onGrid(clip.right) || !onGrid(clip.bottom))
        return false;
    const int left = static_cast<int>(std::max({x, clip.left, 0.0}));
    const int top = static_cast<int>(std::max({y, clip.top, 0.0}));
    const int end = static_cast<int>(std::min({right, clip.right, double(target.width())}));
    const int last = static_cast<int>(std::min({bottom, clip.bottom, double(target.height())}));
    // B, G, R, A in memory, as the surface keeps its pixels; opaque, so premultiplied is the same.
    const uint32_t pixel = 0xFF000000u | (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
    for (int row = top; row < last; ++row) {
        uint8_t* bytes = target.bits() + size_t(row) * size_t(target.stride()) + size_t(left) * 4;
        for (int column = left; column < end; ++column, bytes += 4) std::memcpy(bytes, &pixel, 4);
    }
    return true;
}

}  // namespace tapestrine::gui::win32
