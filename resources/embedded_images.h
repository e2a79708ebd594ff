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

}  // namespace tapestrine::resources
