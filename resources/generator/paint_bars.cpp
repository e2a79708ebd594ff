// The tap delay-time bar: 201 frames; the value fills the track between the 12-pixel insets.
#include "resources/generator/face_keys.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

constexpr int kInset = 12;

void delayBar(Image& img) {
    img.eachFrame([](cairo_t* cr, int w, int h, int k) {
        const double left = kInset, right = w - kInset, width = right - left;
        const double top = 11, height = 13;
        sunkenBox(cr, left - 2, top - 2, width + 4, height + 4, 3, kTrack);
        // Eighths of the range, as ticks under the track.
        for (int t = 0; t <= 8; ++t) {
            const double x = left + width * t / 8.0;
            cairo_move_to(cr, std::min(std::max(x, left + 0.5), right - 0.5), top + height + 3.5);
            cairo_rel_line_to(cr, 0, t % 4 == 0 ? 4 : 2.5);
        }
        setColour(cr, kCaptionDim);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const double fill = width * k / 200.0;
        if (fill > 0) {
            roundedRect(cr, left, top, fill, height, 1.5);
            fillVertical(cr, top, top + height, {150, 214, 186}, {74, 132, 108});
            // The handle at the fill's end.
            cairo_rectangle(cr, left + fill - 2, top - 1, 2, height + 2);
            setColour(cr, {236, 246, 242});
            cairo_fill(cr);
        }
    });
}

}  // namespace

void registerBarPainters() {
    registerPainter(kImageDelayTimeBar, delayBar);
}

}  // namespace tapestrine::imagegen
