// The editor's images as Windows resources: every image id is found in the module with PNG bytes of
// the table's size, an unknown id is not. The program reaches the resources through a static library
// in between, as the plug-in DLL does through the editor's library.
#include <cstdint>
#include <cstring>

#include "resources/embedded_images.h"
#include "resources/image_ids.h"
#include "wine_check.h"

using namespace tapestrine::resources;

const EmbeddedImage* lookUpThroughLibrary(int32_t id);

namespace {

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

int main() {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    int found = 0;
    for (const ImageInfo& info : kImageTable) {
        const EmbeddedImage* e = lookUpThroughLibrary(info.id);
        WINE_CHECK(e != nullptr);
        if (!e) continue;
        ++found;
        WINE_CHECK(e->id == info.id);
        WINE_CHECK(e->size > 33 && std::memcmp(e->png, kSignature, 8) == 0);
        // The IHDR chunk follows the signature: width and height, big-endian.
        WINE_CHECK(bigEndian(e->png + 16) == uint32_t(info.width) && bigEndian(e->png + 20) == uint32_t(info.height));
        // The whole file is there: it ends with the IEND chunk.
        WINE_CHECK(std::memcmp(e->png + e->size - 8, "IEND", 4) == 0);
    }
    WINE_CHECK(found == kImageCount);
    WINE_CHECK(lookUpThroughLibrary(0) == nullptr);
    WINE_CHECK(lookUpThroughLibrary(130) == nullptr);  // a gap between the ids
    WINE_CHECK(lookUpThroughLibrary(-1) == nullptr);
    return winecheck::finish("resources_embedded");
}
