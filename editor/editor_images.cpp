// EditorImages (see editor_images.h).
#include "editor/editor_images.h"

#include "platform/gui/cbitmap.h"

namespace tapestrine::editor {

EditorImages::~EditorImages() {
    // Releases only this object's own reference to each bitmap; controls that took theirs keep the
    // bitmap alive.
    for (auto& entry : loaded) entry.second->forget();
}

CBitmap* EditorImages::get(int32_t id) {
    // A linear search by id: a repeated request returns the bitmap already loaded rather than
    // loading it again.
    for (auto& entry : loaded)
        if (entry.first == id) return entry.second;
    loaded.emplace_back(id, new CBitmap(id));
    return loaded.back().second;
}

}  // namespace tapestrine::editor
