// The debug markers: in the marked images every frame's bottom right pixel names the image and the
// frame, and nothing else differs from the normal images; the normal images carry no markers.
#include <gtest/gtest.h>

#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

Pixel markerOf(const ImageInfo& i, int k) {
    return {uint8_t(i.id >> 8), uint8_t(i.id & 255), uint8_t(k), 255};
}

TEST(Markers, EveryFrameOfEveryMarkedImageDecodesToItsIdAndFrame) {
    for (const ImageInfo& i : kImageTable) {
        const PngImage marked = loadPng(imagePath(i.id, true));
        ASSERT_TRUE(marked.valid()) << i.name;
        for (int k = 0; k < i.frames; ++k) {
            const FrameRect r = frameRect(i, k);
            const Pixel p = marked.at(r.x0 + r.w - 1, r.y0 + r.h - 1);
            const int32_t id = int32_t(p.r) << 8 | p.g;
            ASSERT_EQ(id, i.id) << i.name << " frame " << k << ": " << describe(p);
            ASSERT_EQ(int(p.b), k) << i.name;
            ASSERT_EQ(int(p.a), 255) << i.name;
        }
    }
}

TEST(Markers, MarkedImagesDifferOnlyInTheMarkerPixels) {
    for (const ImageInfo& i : kImageTable) {
        const PngImage normal = loadPng(imagePath(i.id)), marked = loadPng(imagePath(i.id, true));
        ASSERT_TRUE(normal.valid() && marked.valid()) << i.name;
        int differing = 0;
        for (size_t n = 0; n < normal.pixels.size(); ++n) differing += normal.pixels[n] != marked.pixels[n];
        EXPECT_LE(differing, i.frames) << i.name;
        for (int k = 0; k < i.frames; ++k) {
            const FrameRect r = frameRect(i, k);
            EXPECT_NE(normal.at(r.x0 + r.w - 1, r.y0 + r.h - 1), markerOf(i, k)) << i.name << " frame " << k;
        }
    }
}

}  // namespace
}  // namespace tapestrine::resources::testing
