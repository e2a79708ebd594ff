// Serves the plug-in's own embedded images through the bitmap resource seam while an
// EmbeddedImages lives, for tests that draw the editor's real strips and fonts.
#pragma once

#include "platform/gui/cbitmap.h"
#include "resources/embedded_images.h"

namespace controlstest {

class EmbeddedImages {
public:
    EmbeddedImages() { setBitmapResourceProvider(serve); }
    ~EmbeddedImages() { setBitmapResourceProvider(nullptr); }
    EmbeddedImages(const EmbeddedImages&) = delete;
    EmbeddedImages& operator=(const EmbeddedImages&) = delete;

private:
    static bool serve(int32_t id, const uint8_t** png, size_t* size) {
        const tapestrine::resources::EmbeddedImage* image = tapestrine::resources::findEmbeddedImage(id);
        if (!image) return false;
        *png = image->png;
        *size = image->size;
        return true;
    }
};

}  // namespace controlstest
