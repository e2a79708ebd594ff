// The file dialog on Linux: the desktop's dialog program (zenity, else kdialog) run as a separate
// process and waited for. Without either, every dialog answers as cancelled, with a message.
#include "platform/gui/file_dialog.h"
#include "platform/gui/posix/dialog_program.h"
#include "platform/os/message_box.h"

namespace tapestrine::gui::platform {

namespace {
class ProgramFileDialog final : public FileDialogBackend {
public:
    std::vector<std::string> run(const FileDialogRequest& request) override {
        posix::DialogProgram program = posix::DialogProgram::Zenity;
        std::string path = posix::findOnPath("zenity");
        if (path.empty()) {
            program = posix::DialogProgram::Kdialog;
            path = posix::findOnPath("kdialog");
        }
        if (path.empty()) {
            os::showMessageBoxA(request.parentWindow,
                                "No file dialog is available: install zenity or kdialog to choose files.", "Error...",
                                os::MessageBoxIcon::Error);
            return {};
        }
        std::vector<std::string> argv = posix::dialogArguments(program, request);
        argv[0] = path;
        std::string output;
        int exitCode = -1;
        // Exit status 0 is a choice; anything else (cancel, closed, failed) is no choice.
        if (!posix::runProgram(argv, output, exitCode) || exitCode != 0) return {};
        return posix::parseDialogOutput(output, request.allowMultiple && !request.save);
    }
};
}  // namespace

FileDialogBackend& fileDialog() {
    static ProgramFileDialog dialog;
    return dialog;
}

}  // namespace tapestrine::gui::platform
