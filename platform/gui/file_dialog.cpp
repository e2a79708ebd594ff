// File-dialog seam: the test's backend when one is installed, else the platform's.
#include "platform/gui/file_dialog.h"

#include "platform/os/test_seam.h"

namespace tapestrine::gui {

namespace {
os::TestSeam<FileDialogBackend> testBackend;
}

FileDialogBackend& fileDialogBackend() {
    if (FileDialogBackend* backend = testBackend.get()) return *backend;
    return platform::fileDialog();
}

void setFileDialogBackendForTesting(FileDialogBackend* backend) {
    testBackend.set(backend);
}

}  // namespace tapestrine::gui
