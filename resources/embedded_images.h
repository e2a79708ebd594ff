// The editor's PNG images as the plug-in carries them, looked up by image id (image_ids.h).
//
// Linux: the bytes are linked into the library. Windows: they are the module's RCDATA resources,
// found in the module that holds this code. Either way the bytes live as long as the module.
// Any thread; no allocation after the first call on Windows (which builds its table once).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapestrine::resources {

struct EmbeddedImage {
    int32_t id;
    const unsigned char* png;
    size_t size;
};

// The image `id`, or null for an id the plug-in does not carry.
const EmbeddedImage* findEmbeddedImage(int32_t id) noexcept;

// findEmbeddedImage in the form of the widget toolkit's bitmap resource provider: the PNG bytes of
// `id` into *png and *size; false, with both untouched, for an id the plug-in does not carry.
inline bool serveEmbeddedImage(int32_t id, const uint8_t** png, size_t* size) noexcept {
    const EmbeddedImage* image = findEmbeddedImage(id);
    if (!image || !png || !size) return false;
    *png = image->png;
    *size = image->size;
    return true;
}

}  // namespace tapestrine::resources
