// EditorImages: the bitmaps of one window, each loaded once while the window is built and handed
// to every control that shows it (each control takes its own reference).
//
// open makes one, builds the controls, and lets it go: its own reference of every bitmap is
// released then, so the bitmaps live exactly as long as the controls that show them.
// GUI thread; loading allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CBitmap;

namespace tapestrine::editor {

class EditorImages {
public:
    EditorImages() = default;
    ~EditorImages();
    EditorImages(const EditorImages&) = delete;
    EditorImages& operator=(const EditorImages&) = delete;

    // The bitmap of resource id, loaded at the first request. An id the plug-in does not carry
    // gives an empty bitmap (size 0, draws nothing).
    CBitmap* get(int32_t id);
    // How many different images were loaded.
    size_t loadedCount() const { return loaded.size(); }

private:
    std::vector<std::pair<int32_t, CBitmap*>> loaded;
};

}  // namespace tapestrine::editor
