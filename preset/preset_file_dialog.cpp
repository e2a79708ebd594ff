// One file chosen in the file selector. See preset_file_dialog.h.
#include "preset/preset_file_dialog.h"

#include "platform/gui/cfile_selector.h"

namespace tapestrine::preset {

CNewFileSelector* makeFileSelector(CFrame* parent, const FileDialogSettings& settings) {
    // Save dialogs get a default name and extension. Open dialogs filter to the one file type and
    // allow a single selection.
    CNewFileSelector* selector = CNewFileSelector::create(
        parent, settings.save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
    if (!selector) return nullptr;
    selector->setTitle(settings.title);
    selector->setInitialDirectory(settings.initialFolder);
    const CFileExtension type(settings.typeName, settings.extension);
    if (settings.save) {
        selector->setDefaultSaveName(settings.defaultName);
        selector->setDefaultExtension(type);
    } else {
        selector->addFileExtension(type);
        selector->setAllowMultiFileSelection(false);
    }
    return selector;
}

bool oneFileChosen(const CNewFileSelector& selector, std::string& path) {
    // Any count other than exactly one counts as no choice and leaves path as it was.
    if (selector.getNumSelectedFiles() != 1) return false;
    path = selector.getSelectedFile(0);
    return true;
}

bool chooseOneFile(CFrame* parent, const FileDialogSettings& settings, std::string& path) {
    CNewFileSelector* selector = makeFileSelector(parent, settings);
    if (!selector) return false;
    // A cancelled dialog (runModal false) skips the path lookup, so path is untouched.
    const bool chosen = selector->runModal() && oneFileChosen(*selector, path);
    // Releases the selector on every outcome, after the chosen path has already been copied into
    // path.
    selector->forget();
    return chosen;
}

}  // namespace tapestrine::preset
