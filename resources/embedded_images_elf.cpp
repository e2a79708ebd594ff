/*
 * Looks up an image id by binary search over the generated table, so the table must stay sorted by
 * id. An id absent from the table gives null.
 */
#include <algorithm>

#include "resources/embedded_images.h"
#include "resources/embedded_images_table.h"

namespace tapestrine::resources {

const EmbeddedImage* findEmbeddedImage(int32_t id) noexcept {
    const EmbeddedImage* end = embedded::kImages + embedded::kImageCount;
    const EmbeddedImage* it =
        std::lower_bound(embedded::kImages, end, id, [](const EmbeddedImage& e, int32_t v) { return e.id < v; });
    return it != end && it->id == id ? it : nullptr;
}

}  // namespace tapestrine::resources
