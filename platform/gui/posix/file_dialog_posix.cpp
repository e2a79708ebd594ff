// The file dialog on Linux: the desktop's dialog program (zenity, else kdialog) run as a separate
// process. run() waits for it; start() leaves it running and the pending dialog reads its answer
// when asked, so the host's GUI thread never waits for the user. Without either program, every
// dialog answers as cancelled, with a message.
#include <memory>

#include "platform/gui/file_dialog.h"
#include "platform/gui/posix/dialog_program.h"
#include "platform/os/message_box.h"

namespace tapestrine::gui::platform {

namespace {

// The program's command line for request; empty (after the message) when there is no program.
std::vector<std::string> commandFor(const FileDialogRequest& request) {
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
    return argv;
}

// Exit status 0 is a choice; anything else (cancel, closed, failed) is no choice.
std::vector<std::string> answerOf(const FileDialogRequest& request, const std::string& output, int exitCode) {
    if (exitCode != 0) return {};
    return posix::parseDialogOutput(output, request.allowMultiple && !request.save);
}

class ProgramDialog final : public PendingFileDialog {
public:
    ProgramDialog(const FileDialogRequest& request, const std::vector<std::string>& argv)
        : request(request), program(argv) {}
    bool started() const { return program.started(); }
    bool answered(std::vector<std::string>& paths) override {
        std::string output;
        int exitCode = -1;
        if (!program.finished(output, exitCode)) return false;
        paths = answerOf(request, output, exitCode);
        return true;
    }

private:
    FileDialogRequest request;
    posix::RunningProgram program;
};

class ProgramFileDialog final : public FileDialogBackend {
public:
    std::vector<std::string> run(const FileDialogRequest& request) override {
        const std::vector<std::string> argv = commandFor(request);
        std::string output;
        int exitCode = -1;
        if (argv.empty() || !posix::runProgram(argv, output, exitCode)) return {};
        return answerOf(request, output, exitCode);
    }

    std::unique_ptr<PendingFileDialog> start(const FileDialogRequest& request) override {
        const std::vector<std::string> argv = commandFor(request);
        if (argv.empty()) return nullptr;
        auto dialog = std::make_unique<ProgramDialog>(request, argv);
        if (!dialog->started()) return nullptr;
        return dialog;
    }
};

}  // namespace

FileDialogBackend& fileDialog() {
    static ProgramFileDialog dialog;
    return dialog;
}

}  // namespace tapestrine::gui::platform
