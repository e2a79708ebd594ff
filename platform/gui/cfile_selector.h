// CNewFileSelector: the open / save dialog, and CFileExtension, one file type it offers.
//
// Callers: editors on the GUI thread (bank, preset and MIDI settings dialogs). create() may answer
// nullptr when no dialog can be shown. runModal() blocks until the user has chosen or cancelled;
// run() returns at once and tells its callback when the user has answered, from a later poll()
// (or inside run() where the platform's dialog is modal). The dialog itself comes from the
// file-dialog backend (file_dialog.h): a separate dialog program on Linux, or a scripted backend a
// test installs. A save whose chosen name has no extension gets the default one. Everything here
// may allocate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/cbase_object.h"
#include "platform/gui/file_dialog.h"

class CFrame;

class CFileExtension : public CBaseObject {
public:
    // description: shown to the user ("VEK Bank"); extension without the dot ("vkb"); mimeType and
    // macType are kept for completeness and may be empty / 0.
    CFileExtension(UTF8StringPtr description, UTF8StringPtr extension, UTF8StringPtr mimeType = nullptr,
                   int32_t macType = 0);
    CFileExtension(const CFileExtension& other) = default;
    CFileExtension& operator=(const CFileExtension& other) = default;

    UTF8StringPtr getDescription() const { return description.c_str(); }
    UTF8StringPtr getExtension() const { return extension.c_str(); }
    UTF8StringPtr getMimeType() const { return mimeType.c_str(); }
    int32_t getMacType() const { return macType; }

    // Same type: equal extension, MIME type and Mac type (the description is only a label).
    bool operator==(const CFileExtension& other) const;

private:
    std::string description;
    std::string extension;
    std::string mimeType;
    int32_t macType = 0;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile, kSelectSaveFile };

    // frame may be null (the dialog then has no parent window). nullptr when no dialog is available.
    static CNewFileSelector* create(CFrame* frame = nullptr, Style style = kSelectFile);

    void setTitle(UTF8StringPtr title);
    void setInitialDirectory(UTF8StringPtr path);
    void setDefaultSaveName(UTF8StringPtr name);
    // Offers the type first (adding it when it is not yet offered).
    void setDefaultExtension(const CFileExtension& extension);
    void addFileExtension(const CFileExtension& extension);
    void setAllowMultiFileSelection(bool state);

    // Shows the dialog and waits. True when the user chose at least one file; the previous choice
    // is cleared either way.
    bool runModal();

    // Opens the dialog without waiting. Once the user has answered, the choice is kept as after
    // runModal and answered(this) runs: inside this call when the platform's dialog is modal,
    // else inside a later poll(). False (and answered never runs) when the dialog could not be
    // opened or one of this selector's is already open. The caller keeps the selector until then:
    // releasing it earlier closes the dialog unanswered.
    using AnswerCallback = std::function<void(CNewFileSelector*)>;
    bool run(AnswerCallback answered);
    // Whether a dialog opened by run has yet to answer.
    bool isRunning() const { return pending != nullptr; }
    // Checks the open dialog, never waiting; runs the callback when it has answered.
    void poll();

    int32_t getNumSelectedFiles() const { return static_cast<int32_t>(selected.size()); }
    // Full path of choice index, in the platform's own form; nullptr past the end.
    UTF8StringPtr getSelectedFile(uint32_t index) const;

    Style getStyle() const { return style; }
    CFrame* getFrame() const { return frame; }

private:
    CNewFileSelector(CFrame* frame, Style style);
    ~CNewFileSelector() override;

    tapestrine::gui::FileDialogRequest request() const;
    // Keeps paths as the choice, a save's names completed with the default extension.
    void keepChoice(std::vector<std::string> paths);
    void finishRun();

    CFrame* frame;
    Style style;
    std::string title;
    std::string initialDirectory;
    std::string defaultSaveName;
    std::vector<CFileExtension> extensions;
    int defaultExtension = -1;  // index into extensions, -1 for none
    bool allowMultiple = false;
    std::vector<std::string> selected;
    std::unique_ptr<tapestrine::gui::PendingFileDialog> pending;
    AnswerCallback onAnswer;
};
