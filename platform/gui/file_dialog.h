// The platform interface behind CNewFileSelector: one modal file dialog, described by a request and
// answered with the chosen paths (none when cancelled).
//
// Callers: CNewFileSelector on the GUI thread. Tests install their own backend with
// setFileDialogBackendForTesting (see ScriptedFileDialog); otherwise the platform's backend runs.
// May allocate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tapestrine::gui {

struct FileType {
    std::string description;
    std::string extension;  // without the dot
};

struct FileDialogRequest {
    bool save = false;  // a save dialog (kSelectSaveFile), else an open dialog
    std::string title;
    std::string initialDirectory;
    std::string defaultSaveName;
    std::vector<FileType> types;  // the default type first
    bool allowMultiple = false;
    void* parentWindow = nullptr;  // the frame's native window, or null
};

// A dialog that start() opened. Destroying it closes a dialog that is still open, unanswered.
class PendingFileDialog {
public:
    virtual ~PendingFileDialog() = default;
    // Never waits. True once the user has answered, with the chosen full paths in paths (empty
    // when cancelled); false while the dialog is still open.
    virtual bool answered(std::vector<std::string>& paths) = 0;
};

class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    // Whether a dialog can be shown at all; CNewFileSelector::create answers nullptr when not.
    virtual bool available() { return true; }
    // Shows the dialog and returns the chosen full paths; empty when cancelled.
    virtual std::vector<std::string> run(const FileDialogRequest& request) = 0;
    // Opens the dialog and returns without waiting for the user; null when it cannot be opened.
    // This default suits a platform whose dialog is modal: it runs the dialog inside the call and
    // hands back a dialog that has already answered.
    virtual std::unique_ptr<PendingFileDialog> start(const FileDialogRequest& request);
};

// The backend in use: the test's when one is installed, else the platform's.
FileDialogBackend& fileDialogBackend();

// nullptr restores the platform's backend. The caller keeps ownership.
void setFileDialogBackendForTesting(FileDialogBackend* backend);

namespace platform {
// Defined once per build by the platform's file dialog source.
FileDialogBackend& fileDialog();
}  // namespace platform

}  // namespace tapestrine::gui
