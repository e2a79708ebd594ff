// File-dialog seam: the test's backend when one is installed, else the platform's.
#include "platform/gui/file_dialog.h"

#include "platform/os/test_seam.h"

namespace tapestrine::gui {

namespace {
// Holds the backend a test installed; empty otherwise.
os::TestSeam<FileDialogBackend> testBackend;

class AnsweredDialog final : public PendingFileDialog {
public:
    explicit AnsweredDialog(std::vector<std::string> paths) : paths(std::move(paths)) {}
    // The dialog answers at once, and each call copies the stored paths out.
    bool answered(std::vector<std::string>& out) override {
        out = paths;
        return true;
    }

private:
    std::vector<std::string> paths;
};
}  // namespace

std::unique_ptr<PendingFileDialog> FileDialogBackend::start(const FileDialogRequest& request) {
    // Run blocks until the user answers; its paths are then wrapped as an already-answered dialog.
    return std::make_unique<AnsweredDialog>(run(request));
}

FileDialogBackend& fileDialogBackend() {
    // An installed test backend wins over the platform's.
    if (FileDialogBackend* backend = testBackend.get()) return *backend;
    return platform::fileDialog();
}

void setFileDialogBackendForTesting(FileDialogBackend* backend) {
    testBackend.set(backend);
}

}  // namespace tapestrine::gui
