// Serves the plug-in's own images through the bitmap resource seam while an EmbeddedImages lives,
// for tests that draw the editor's real strips and fonts. The control tests link the marked
// images: each frame's bottom-right pixel is its marker, everything else as the plug-in has it.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/gui/platform_surface.h"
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

// The frame of marked image id whose marker the frame shows at the bottom-right pixel of rect
// (after painting what is invalid); -1 when the pixel is no marker of that image.
inline int markedFrameAt(CFrame& frame, const CRect& rect, int32_t id) {
    frame.redrawInvalid();
    const CColor p = frame.getPicture()->pixel(static_cast<int>(rect.right) - 1, static_cast<int>(rect.bottom) - 1);
    return (int32_t(p.red) << 8 | p.green) == id ? p.blue : -1;
}

}  // namespace controlstest
