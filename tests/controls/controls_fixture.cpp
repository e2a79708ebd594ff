// Shared pieces of the control-library tests.
#include "tests/controls/controls_fixture.h"

#include "platform/gui/cbitmap.h"
#include "resources/embedded_images.h"

namespace controlstest {

namespace {
bool serveEmbedded(int32_t id, const uint8_t** png, size_t* size) {
    const tapestrine::resources::EmbeddedImage* image = tapestrine::resources::findEmbeddedImage(id);
    if (!image) return false;
    *png = image->png;
    *size = image->size;
    return true;
}
}  // namespace

EmbeddedImages::EmbeddedImages() {
    setBitmapResourceProvider(serveEmbedded);
}

EmbeddedImages::~EmbeddedImages() {
    setBitmapResourceProvider(nullptr);
}

}  // namespace controlstest
