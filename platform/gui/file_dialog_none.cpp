// File dialog for builds without a dialog of their own: every dialog answers as cancelled.
#include "platform/gui/file_dialog.h"

namespace tapestrine::gui::platform {

namespace {
class NoFileDialog final : public FileDialogBackend {
public:
    std::vector<std::string> run(const FileDialogRequest&) override { return {}; }
};
}  // namespace

FileDialogBackend& fileDialog() {
    static NoFileDialog dialog;
    return dialog;
}

}  // namespace tapestrine::gui::platform
