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
    const bool opened = selector->run([this, answered = std::move(answered)](CNewFileSelector* done) {
        // The answer may open the next dialog; this one is over.
        openDialog = nullptr;
        answered(*done);
        done->forget();
    });
    if (!opened) {
        openDialog = nullptr;
        selector->forget();
    }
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
