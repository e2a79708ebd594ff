// ScriptedFileDialog: a file-dialog backend for tests. Each run takes the next scripted answer (a
// path, several paths, or a cancel) and records the request it was given; with nothing scripted a
// run answers as cancelled. Install it with ScopedFileDialog for the length of a test.
//
// Callers: tests, on the thread that runs the code under test. May allocate.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/gui/file_dialog.h"
#include "platform/gui/scoped_backend.h"

namespace tapestrine::gui {

class ScriptedFileDialog : public FileDialogBackend {
public:
    void choose(std::string path) { answers.push_back({std::move(path)}); }
    void chooseSeveral(std::vector<std::string> paths) { answers.push_back(std::move(paths)); }
    void cancel() { answers.push_back({}); }
    // false makes CNewFileSelector::create answer nullptr, as on a system without dialogs.
    void setAvailable(bool state) { isAvailable = state; }

    bool available() override { return isAvailable; }
    std::vector<std::string> run(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& requests() const { return seen; }
    size_t pendingAnswers() const { return answers.size(); }

private:
    std::deque<std::vector<std::string>> answers;
    std::vector<FileDialogRequest> seen;
    bool isAvailable = true;
};

// Installs a backend for its own lifetime and restores the platform's afterwards.
using ScopedFileDialog = ScopedBackend<FileDialogBackend, setFileDialogBackendForTesting>;

}  // namespace tapestrine::gui
