// The plug-in's marked images (editor_window_fixture.h) as the toolkit's bitmap resources, their
// pixel data re-stored without compression: the same pictures, but decoding one no longer inflates
// it, so opening the editor window costs a fraction of the time. For the checks that open many
// windows.
//
// Test code only; GUI thread; each image is converted once, at its first request, and kept for the
// process.
#pragma once

namespace editortest {

class StoredImages {
public:
    StoredImages();
    ~StoredImages();
    StoredImages(const StoredImages&) = delete;
    StoredImages& operator=(const StoredImages&) = delete;
};

}  // namespace editortest
