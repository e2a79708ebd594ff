// CPresetSystemEditor: the editor's one file dialog at a time, opened without waiting and answered
// at a later idle. GUI thread; allocates.
#include "platform/gui/cfile_selector.h"
#include "preset/cpreset_system_editor.h"

namespace tapestrine {

bool CPresetSystemEditor::runFileDialog(CNewFileSelector* selector, DialogAnswer answered) {
    if (!selector) return false;
    if (openDialog) {
        selector->forget();
        return false;
    }
    openDialog = selector;
    // Where the platform's dialog is modal (Windows) it answers inside run(), and the host may close
    // the window from the dialog's message loop: closing lets go of the dialog, so it is held here
    // until run() returns, and an answer that comes after the close is not acted on.
    selector->remember();
    const bool opened = selector->run([this, answered = std::move(answered)](CNewFileSelector* done) {
        if (openDialog != done) return;
        // The answer may open the next dialog; this one is over.
        openDialog = nullptr;
        answered(*done);
        done->forget();
    });
    if (!opened && openDialog == selector) {
        openDialog = nullptr;
        selector->forget();
    }
    selector->forget();
    return opened;
}

void CPresetSystemEditor::closeFileDialog() {
    CNewFileSelector* open = openDialog;
    openDialog = nullptr;
    if (open) open->forget();
}

void CPresetSystemEditor::pollFileDialog() {
    if (openDialog) openDialog->poll();
}

}  // namespace tapestrine
