// tapestrine_resources_marked, the library that render tests link instead of tapestrine_resources:
// its images carry the markers.
#include <gtest/gtest.h>

#include "resources/embedded_images.h"
#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

TEST(MarkedLibrary, EmbeddedImagesCarryTheirMarkers) {
    for (const ImageInfo& i : kImageTable) {
        const EmbeddedImage* e = findEmbeddedImage(i.id);
        ASSERT_NE(e, nullptr) << i.name;
        const PngImage png = decodePng(e->png, e->size);
        ASSERT_EQ(png.width, i.width) << i.name;
        const FrameRect last = frameRect(i, i.frames - 1);
        const Pixel p = png.at(last.x0 + last.w - 1, last.y0 + last.h - 1);
        EXPECT_EQ(int32_t(p.r) << 8 | p.g, i.id) << i.name;
        EXPECT_EQ(int(p.b), i.frames - 1) << i.name;
    }
    EXPECT_EQ(findEmbeddedImage(130), nullptr);
}

}  // namespace
}  // namespace tapestrine::resources::testing
