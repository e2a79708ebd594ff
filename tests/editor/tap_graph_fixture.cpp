// Shared pieces of the tap graph tests.
#include "tests/editor/tap_graph_fixture.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"
#include "resources/embedded_images.h"
#include "resources/image_ids.h"

namespace tapgraphtest {

namespace {
// Image provider for the toolkit's bitmaps: it looks the id up among the embedded images and hands
// back that image's PNG bytes and length. An unknown id returns false and leaves png and size
// untouched.
bool serveMarkedImages(int32_t id, const uint8_t** png, size_t* size) {
    const tapestrine::resources::EmbeddedImage* image = tapestrine::resources::findEmbeddedImage(id);
    if (!image) return false;
    *png = image->png;
    *size = image->size;
    return true;
}
}  // namespace

// The provider is installed before any test can build a CBitmap, so the strip that addTap loads
// comes from the embedded images.
TapGraphTest::TapGraphTest() : frame(guitest::makeHeadlessFrame()) {
    setBitmapResourceProvider(serveMarkedImages);
    frame->setBackgroundColor(kPaper);
}

// The frame is closed while the provider is still installed, and the provider is cleared only
// afterwards, so the next fixture starts with none.
TapGraphTest::~TapGraphTest() {
    frame->close();
    setBitmapResourceProvider(nullptr);
}

CDelayTimeVolume* TapGraphTest::addTap(int8_t number, bool withStrip, const CRect& rect, int32_t rowCount) {
    CBitmap* strip = withStrip ? new CBitmap(tapestrine::resources::kImageGraphBackground) : nullptr;
    if (strip) {
        EXPECT_TRUE(strip->isLoaded());
    }
    // -1 picks the default: three rows with the strip, one without. Any other value, 0 included,
    // goes to the tap unchanged.
    if (rowCount < 0) rowCount = withStrip ? 3 : 1;
    auto* tap = new CDelayTimeVolume(rect, &listener, kGraphTag, strip, rowCount, number);
    if (strip) strip->forget();  // the tap holds its own reference
    frame->addView(tap);
    return tap;
}

// Repainting before every single read means each pixel reflects the setters called just before it.
// A scan such as darkInRow therefore repaints once per pixel it reads.
CColor TapGraphTest::at(int x, int y) {
    frame->redrawInvalid();
    return frame->getPicture()->pixel(x, y);
}

// The marker is the graph's bottom-right pixel. Red is the image id's high byte, green its low
// byte, and blue the frame number.
int TapGraphTest::stripFrameShown() {
    const CColor p = at(static_cast<int>(kGraphRect.right) - 1, static_cast<int>(kGraphRect.bottom) - 1);
    return (int32_t(p.red) << 8 | p.green) == tapestrine::resources::kImageGraphBackground ? p.blue : -1;
}

std::vector<int> TapGraphTest::darkInRow(int y, int x0, int x1) {
    std::vector<int> xs;
    for (int x = x0; x <= x1; ++x) {
        if (at(x, y) == kDark) xs.push_back(x);
    }
    return xs;
}

// Half-open like CRect: right and bottom are excluded. darkInRow, by contrast, includes both of
// its ends.
std::vector<CColor> TapGraphTest::block(const CRect& rect) {
    std::vector<CColor> pixels;
    for (int y = static_cast<int>(rect.top); y < static_cast<int>(rect.bottom); ++y) {
        for (int x = static_cast<int>(rect.left); x < static_cast<int>(rect.right); ++x) pixels.push_back(at(x, y));
    }
    return pixels;
}

}  // namespace tapgraphtest
