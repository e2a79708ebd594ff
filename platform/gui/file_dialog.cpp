// File-dialog seam: the test's backend when one is installed, else the platform's.
#include "platform/gui/file_dialog.h"

#include <atomic>

namespace tapestrine::gui {

namespace {
std::atomic<FileDialogBackend*> testBackend{nullptr};
}

FileDialogBackend& fileDialogBackend() {
    if (FileDialogBackend* backend = testBackend.load(std::memory_order_acquire)) return *backend;
    return platform::fileDialog();
}

void setFileDialogBackendForTesting(FileDialogBackend* backend) {
    testBackend.store(backend, std::memory_order_release);
}

}  // namespace tapestrine::gui
